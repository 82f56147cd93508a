#include "platform/win32/toolkit_win32_font.hpp"

namespace vantrel::platform::win32 {

UniqueFont MakeControlSizedFont(const wchar_t* face, BYTE pitchAndFamily) {
    LOGFONTW description{};
    description.lfHeight = kControlFontHeight;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = SHIFTJIS_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = pitchAndFamily;
    wcsncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    return UniqueFont(::CreateFontIndirectW(&description));
}

std::shared_ptr<const UniqueFont> ControlFont() {
    static std::weak_ptr<const UniqueFont> shared;
    std::shared_ptr<const UniqueFont> font = shared.lock();
    if (!font) {
        font = std::make_shared<const UniqueFont>(
            MakeControlSizedFont(kControlFontFace, DEFAULT_PITCH | FF_DONTCARE));
        shared = font;
    }
    return font;
}

SIZE TextExtent(HWND window, HFONT font, const std::wstring& text) {
    const WindowDc dc(window);
    if (dc.Get() == nullptr)
        return {0, 0};
    // Declared after `dc`, so it is destroyed first, while the device context still exists.
    const SelectedObject selected(dc.Get(), font);
    RECT bounds{0, 0, 0, 0};
    ::DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &bounds,
                DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

} // namespace vantrel::platform::win32
