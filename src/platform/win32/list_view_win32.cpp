// The list peer. The list view holds only the number of rows (LVS_OWNERDATA): it asks for the
// text of each cell it draws (LVN_GETDISPINFOW) and for its colour (NM_CUSTOMDRAW), and the
// peer asks the control's source, so a list of tens of thousands of rows costs no more than
// the rows on screen. The control's selection is the one truth: the program's SelectRow is
// shown without coming back as the user's, and a change the user makes is read once the list
// has settled it.
#include "platform/win32/list_view_win32.hpp"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>

#include "platform/event_gate.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform::win32 {
namespace {

// Posted to the list after the user changed its selection: a click takes the selection off
// the old row before it puts it on the new one, so the selection is read once both are done.
constexpr UINT kReadSelection = WM_APP + 1;
// The last column takes the room the others leave, but never less than this.
constexpr int kNarrowestLastColumn = 50;

void RegisterListViewClass() {
    static const bool registered = [] {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
        return ::InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)registered;
}

bool KeyHeld(int key) {
    return ::GetKeyState(key) < 0;
}

bool IsCtrlEnter(UINT message, WPARAM key) {
    return message == WM_KEYDOWN && key == VK_RETURN && KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU);
}

// Sets `flag` for as long as the object lives.
class Raised {
public:
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    ~Raised() { flag_ = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& flag_;
};

class ListViewPeer final : public WindowPeer {
public:
    explicit ListViewPeer(TListView& control) : WindowPeer(control), list_(control) {
        RegisterListViewClass();
        CreateChild(WS_EX_CLIENTEDGE, WC_LISTVIEWW,
                    LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
        constexpr LPARAM kExtended = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
        ::SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, kExtended, kExtended);
        for (std::size_t i = 0; i < list_.Columns.size(); ++i) {
            std::wstring caption = WideFromUtf8(list_.Columns[i].Caption);
            LVCOLUMNW column{};
            column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
            column.fmt = LVCFMT_LEFT;
            column.cx = list_.Columns[i].Width;
            column.pszText = caption.data();
            ::SendMessageW(Handle(), LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        }
        Watch();
        ShowRowCount();
    }
    ~ListViewPeer() override { DestroyWindow(); }
    ListViewPeer(const ListViewPeer&) = delete;
    ListViewPeer& operator=(const ListViewPeer&) = delete;

    void Update() override {
        WindowPeer::Update();
        ShowSortColumn();
        ShowSelection();
        if (list_.Selected() >= 0)
            ::SendMessageW(Handle(), LVM_ENSUREVISIBLE, list_.Selected(), FALSE);
    }

    // The rows on screen are drawn anew from the source where the list is scrolled to.
    void RowsChanged() override {
        ShowRowCount();
        ShowSelection();
        ::InvalidateRect(Handle(), nullptr, FALSE);
    }

    LRESULT HandleNotice(NMHDR& notice) override {
        switch (notice.code) {
        case LVN_GETDISPINFOW:
            FillCell(reinterpret_cast<NMLVDISPINFOW&>(notice).item);
            return 0;
        // Typing a row's first letters finds no row: the paths of a folder all start alike.
        case LVN_ODFINDITEMW:
            return -1;
        case LVN_COLUMNCLICK:
            list_.OnColumnClick(&list_, reinterpret_cast<const NMLISTVIEW&>(notice).iSubItem);
            return 0;
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(notice);
            if ((change.uChanged & LVIF_STATE) != 0 &&
                ((change.uOldState ^ change.uNewState) & LVIS_SELECTED) != 0)
                ReadSelectionSoon();
            return 0;
        }
        case LVN_ODSTATECHANGED: {
            const auto& change = reinterpret_cast<const NMLVODSTATECHANGE&>(notice);
            if (((change.uOldState ^ change.uNewState) & LVIS_SELECTED) != 0)
                ReadSelectionSoon();
            return 0;
        }
        case NM_DBLCLK:
            if (const int row = reinterpret_cast<const NMITEMACTIVATE&>(notice).iItem; row >= 0)
                list_.OnRowActivate(&list_, row);
            return 0;
        case NM_CUSTOMDRAW:
            return CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW&>(notice));
        default:
            return 0;
        }
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        // The dialog manager takes Enter for the window's default button; Ctrl+Enter is the
        // list's.
        case WM_GETDLGCODE: {
            LRESULT code = Default(message, wParam, lParam);
            if (const auto* key = reinterpret_cast<const MSG*>(lParam);
                key != nullptr && IsCtrlEnter(key->message, key->wParam))
                code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_KEYDOWN:
            if (!IsCtrlEnter(message, wParam))
                break;
            if (list_.Selected() >= 0)
                list_.OnRowActivate(&list_, list_.Selected());
            return 0;
        case WM_CHAR:
            if (wParam == L'\n') // what Ctrl+Enter types
                return 0;
            break;
        case WM_SIZE: {
            const LRESULT result = Default(message, wParam, lParam);
            FitLastColumn();
            return result;
        }
        case kReadSelection:
            readPending_ = false;
            list_.RowSelectedByUser(ShownSelection());
            return 0;
        default:
            break;
        }
        return Default(message, wParam, lParam);
    }

private:
    std::size_t RowCount() const { return list_.Source != nullptr ? list_.Source->RowCount() : 0; }

    void ShowRowCount() {
        const auto count = static_cast<WPARAM>(std::min<std::size_t>(RowCount(), INT_MAX));
        ::SendMessageW(Handle(), LVM_SETITEMCOUNT, count, LVSICF_NOSCROLL);
        FitLastColumn();
    }

    int ShownSelection() const {
        return static_cast<int>(
            ::SendMessageW(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }

    // The list's selection (and its keyboard focus, from which the arrows move on) as the
    // control has it; the list's notices of the change are not the user's.
    void ShowSelection() {
        const int wanted = list_.Selected();
        if (ShownSelection() == wanted)
            return;
        const Raised showing(showingSelection_);
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED;
        ::SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(&state));
        if (wanted < 0)
            return;
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(wanted),
                       reinterpret_cast<LPARAM>(&state));
        ::SendMessageW(Handle(), LVM_SETSELECTIONMARK, 0, wanted);
    }

    void ReadSelectionSoon() {
        if (showingSelection_ || readPending_)
            return;
        readPending_ = ::PostMessageW(Handle(), kReadSelection, 0, 0) != FALSE;
    }

    // The arrow of the column the rows are sorted by, pointing up for an ascending order.
    void ShowSortColumn() const {
        const auto header = reinterpret_cast<HWND>(::SendMessageW(Handle(), LVM_GETHEADER, 0, 0));
        const int columns = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < columns; ++i) {
            HDITEMW item{};
            item.mask = HDI_FORMAT;
            if (!::SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item)))
                continue;
            int format = item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN);
            if (i == list_.SortColumn)
                format |= list_.SortDescending ? HDF_SORTDOWN : HDF_SORTUP;
            if (format == item.fmt)
                continue;
            item.fmt = format;
            ::SendMessageW(header, HDM_SETITEMW, i, reinterpret_cast<LPARAM>(&item));
        }
    }

    // The columns before the last keep their widths (the user may have dragged them); the
    // last one reaches the list's right edge.
    void FitLastColumn() {
        const int columns = static_cast<int>(list_.Columns.size());
        if (columns == 0)
            return;
        RECT client{};
        ::GetClientRect(Handle(), &client);
        int others = 0;
        for (int i = 0; i + 1 < columns; ++i)
            others += static_cast<int>(::SendMessageW(Handle(), LVM_GETCOLUMNWIDTH, i, 0));
        const int width = std::max(kNarrowestLastColumn, static_cast<int>(client.right) - others);
        if (width != static_cast<int>(::SendMessageW(Handle(), LVM_GETCOLUMNWIDTH, columns - 1, 0)))
            ::SendMessageW(Handle(), LVM_SETCOLUMNWIDTH, columns - 1, MAKELPARAM(width, 0));
    }

    bool IsRow(std::size_t row) const { return row < RowCount(); }

    void FillCell(LVITEMW& item) const {
        if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0)
            return;
        item.pszText[0] = L'\0';
        const auto row = static_cast<std::size_t>(item.iItem);
        if (item.iItem < 0 || item.iSubItem < 0 || !IsRow(row))
            return;
        std::wstring text;
        EnterProgram([&] {
            text =
                WideFromUtf8(list_.Source->CellText(row, static_cast<std::size_t>(item.iSubItem)));
        });
        const std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
        const std::size_t length = text.copy(item.pszText, room);
        item.pszText[length] = L'\0';
    }

    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw) const {
        switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            return CDRF_NOTIFYSUBITEMDRAW;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
            const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
            TTextColour colour = TTextColour::Default;
            if (IsRow(row) && draw.iSubItem >= 0)
                EnterProgram([&] {
                    colour = list_.Source->CellColour(row, static_cast<std::size_t>(draw.iSubItem));
                });
            draw.clrText = colour == TTextColour::Default ? ::GetSysColor(COLOR_WINDOWTEXT)
                                                          : ColourRefOf(colour);
            return CDRF_NEWFONT;
        }
        default:
            return CDRF_DODEFAULT;
        }
    }

    TListView& list_;
    bool showingSelection_ = false; // the list's selection is being set to the control's
    bool readPending_ = false;      // kReadSelection is on its way
};

} // namespace

std::unique_ptr<WindowPeer> MakeListViewPeer(TListView& control) {
    return std::make_unique<ListViewPeer>(control);
}

} // namespace vantrel::platform::win32
