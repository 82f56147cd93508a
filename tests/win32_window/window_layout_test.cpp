// The main window's design as the Win32 toolkit builds it at 96 DPI: places and sizes, the
// resize rule, the labels, the font, the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "window_fixture.hpp"

namespace vantrel::testing {
namespace {

struct Box {
    long left, top, width, height;
    friend bool operator==(const Box&, const Box&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Box& box) {
        return out << '(' << box.left << ',' << box.top << ' ' << box.width << 'x' << box.height
                   << ')';
    }
};

Box BoxOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Where the design places the control, in its parent's client area.
Box DesignedBox(const TControl* control) {
    return {control->Left, control->Top, control->Width, control->Height};
}

SIZE ClientSize(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// Gives the window a client area of the size asked for, frame around it.
void SetClientSize(HWND window, int width, int height) {
    RECT outer{0, 0, width, height};
    ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongW(window, GWL_EXSTYLE)));
    ::SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The height of a line of text in the window's font.
long TextHeight(HWND window) {
    const HDC dc = ::GetDC(window);
    const HGDIOBJ previous =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, previous);
    ::ReleaseDC(window, dc);
    return metrics.tmHeight;
}

LOGFONTW FontOf(HWND window) {
    LOGFONTW description{};
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    ::GetObjectW(font, sizeof description, &description);
    return description;
}

using WindowLayoutTest = Win32WindowTest;

TEST_F(WindowLayoutTest, DesignedSizeAndPlaces) {
    {
        const HDC screen = ::GetDC(nullptr);
        ASSERT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), 96) << "the design is for 96 DPI";
        ::ReleaseDC(nullptr, screen);
    }
    RECT outer{};
    ::GetWindowRect(window, &outer);
    EXPECT_EQ(outer.right - outer.left, form->Width);
    EXPECT_EQ(outer.bottom - outer.top, form->Height);
    const SIZE client = ClientSize(window);
    EXPECT_EQ(client.cx, form->ClientWidth);
    EXPECT_EQ(client.cy, form->ClientHeight);
    EXPECT_EQ(RawText(window), L"Vantrel");

    // The bands keep their height and the pane takes the rest, inside the outer panel's edge
    // one pixel wide; the controls in the bands keep their places and sizes, cut off or not.
    constexpr long kEdge = 1;
    const auto expectedAt = [&](const TControl* control, SIZE area) -> Box {
        const long inner = area.cx - 2 * kEdge;
        const long top = form->Panel2->Height, bottom = form->Panel3->Height;
        if (control == form->Panel1)
            return {0, 0, area.cx, area.cy};
        if (control == form->Panel2)
            return {kEdge, kEdge, inner, top};
        if (control == form->Panel3)
            return {kEdge, area.cy - kEdge - bottom, inner, bottom};
        if (control == form->Memo3)
            return {kEdge, kEdge + top, inner, std::max(0L, area.cy - 2 * kEdge - top - bottom)};
        EXPECT_EQ(control->Align, TAlign::alNone) << control->Name();
        Box designed = DesignedBox(control);
        // The system makes the drop-down box as high as its font needs: the designed height
        // for a face 12 pixels high.
        if (control == form->ComboBox1)
            designed.height += TextHeight(Handle(form->ComboBox1)) - 12;
        return designed;
    };
    const std::vector<TControl*> controls = {
        form->Panel1,  form->Panel2,  form->Panel3,  form->Memo3,   form->Edit2, form->ComboBox1,
        form->Button4, form->Button1, form->Button3, form->Image10, form->Memo2};
    const SIZE designed{form->ClientWidth, form->ClientHeight};
    for (const TControl* control : controls) {
        if (control != form->ComboBox1) {
            EXPECT_EQ(expectedAt(control, designed), DesignedBox(control))
                << control->Name() << ": the design holds together";
        }
    }
    // Designed, larger, and so small that the bands overlap and the pane has nothing.
    for (const SIZE area : {designed, SIZE{700, 400}, SIZE{300, 120}}) {
        SetClientSize(window, area.cx, area.cy);
        for (const TControl* control : controls)
            EXPECT_EQ(BoxOf(PlaceOf(Handle(control))), expectedAt(control, area))
                << control->Name() << " at " << area.cx << "x" << area.cy;
    }
}

// Each label is as large as its caption in the window's font, from its designed corner, and
// ends before the control it names.
TEST_F(WindowLayoutTest, LabelsFitTheirCaptions) {
    struct Labelled {
        TLabel* label;
        TControl* named; // the control right of it, or none
    };
    const Labelled labels[] = {
        {form->Label1, nullptr},
        {form->Label2, form->ComboBox1},
        {form->Label3, form->Edit2},
        {form->Label17, form->Image10},
    };
    for (const Labelled& l : labels) {
        const HWND label = Handle(l.label);
        const std::wstring caption = RawText(label);
        ASSERT_FALSE(caption.empty()) << l.label->Name();
        SIZE extent{};
        const HDC dc = ::GetDC(label);
        const HGDIOBJ previous =
            ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)));
        ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
        ::SelectObject(dc, previous);
        ::ReleaseDC(label, dc);

        const Box placed = BoxOf(PlaceOf(label));
        EXPECT_EQ(placed, (Box{l.label->Left, l.label->Top, extent.cx, extent.cy}))
            << l.label->Name();
        if (l.named != nullptr) {
            EXPECT_LE(placed.left + placed.width, PlaceOf(Handle(l.named)).left) << l.label->Name();
        }
    }
}

// The panes take a fixed-pitch face of the same size, in which the interpreter's messages
// line up as it wrote them.
TEST_F(WindowLayoutTest, EveryControlTakesTheWindowsFont) {
    std::vector<TControl*> controls = {form->Panel1,  form->Panel2,  form->Panel3,  form->Label1,
                                       form->Label2,  form->Label3,  form->Edit2,   form->ComboBox1,
                                       form->Button4, form->Button1, form->Button3, form->Image10,
                                       form->Label17};
    const LRESULT shared = ::SendMessageW(Handle(form->Edit2), WM_GETFONT, 0, 0);
    ASSERT_NE(shared, 0);
    for (TControl* control : controls) {
        const HWND controlWindow = Handle(control);
        if (control->Kind() != TControlKind::Panel && control->Kind() != TControlKind::Image) {
            EXPECT_EQ(::SendMessageW(controlWindow, WM_GETFONT, 0, 0), shared) << control->Name();
        }
    }
    const LOGFONTW font = FontOf(Handle(form->Edit2));
    EXPECT_EQ(std::wstring(font.lfFaceName), L"ＭＳ Ｐゴシック");
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_FALSE(font.lfItalic || font.lfUnderline || font.lfStrikeOut);
    for (const TMemo* pane : {form->Memo2, form->Memo3}) {
        const LOGFONTW fixed = FontOf(Handle(pane));
        EXPECT_EQ(std::wstring(fixed.lfFaceName), L"ＭＳ ゴシック") << pane->Name();
        EXPECT_EQ(fixed.lfPitchAndFamily & 3, FIXED_PITCH) << pane->Name();
        EXPECT_EQ(fixed.lfHeight, font.lfHeight) << pane->Name();
        EXPECT_EQ(fixed.lfCharSet, SHIFTJIS_CHARSET) << pane->Name();
    }
}

TEST_F(WindowLayoutTest, HiddenPaneAndTheRestShown) {
    ShowWindow();
    EXPECT_FALSE(::IsWindowVisible(Handle(form->Memo2)));
    for (TControl* control : std::vector<TControl*>{form->Edit2, form->ComboBox1, form->Memo3,
                                                    form->Image10, form->Label17})
        EXPECT_TRUE(::IsWindowVisible(Handle(control))) << control->Name();
}

TEST_F(WindowLayoutTest, BannerAndIconComeFromTheProgramFile) {
    const auto banner = reinterpret_cast<HBITMAP>(
        ::SendMessageW(Handle(form->Image10), STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(banner, nullptr);
    BITMAP picture{};
    ::GetObjectW(banner, sizeof picture, &picture);
    EXPECT_EQ(picture.bmWidth, 88);
    EXPECT_EQ(picture.bmHeight, 31);
    // Drawn from the control's top-left corner, its last row cut off.
    EXPECT_EQ(BoxOf(PlaceOf(Handle(form->Image10))), DesignedBox(form->Image10));
    EXPECT_LT(form->Image10->Height, picture.bmHeight);

    for (WPARAM kind : {ICON_BIG, ICON_SMALL}) {
        const auto icon = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, kind, 0));
        ASSERT_NE(icon, nullptr) << kind;
        ICONINFO info{};
        ASSERT_TRUE(::GetIconInfo(icon, &info));
        BITMAP mask{};
        ::GetObjectW(info.hbmMask, sizeof mask, &mask);
        EXPECT_EQ(mask.bmWidth, ::GetSystemMetrics(kind == ICON_BIG ? SM_CXICON : SM_CXSMICON));
        ::DeleteObject(info.hbmMask);
        if (info.hbmColor != nullptr)
            ::DeleteObject(info.hbmColor);
    }
}

} // namespace
} // namespace vantrel::testing
