#include "platform/win32/panel_win32.hpp"

namespace vantrel::platform::win32 {
namespace {

constexpr const wchar_t* kPanelClass = L"VantrelPanel";
constexpr int kEdgeWidth = 1;

// The caption is never drawn: the panel's children cover it.
class PanelPeer final : public WindowPeer {
public:
    explicit PanelPeer(TControl& control) : WindowPeer(control) {
        CreateChild(WS_EX_CONTROLPARENT, kPanelClass, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (LRESULT result = 0; HandleHolderMessage(message, wParam, lParam, result))
            return result;
        switch (message) {
        case WM_PAINT: {
            const PaintScope paint(Handle());
            RECT edge{};
            ::GetClientRect(Handle(), &edge);
            ::DrawEdge(paint.Dc(), &edge, BDR_RAISEDINNER, BF_RECT);
            return 0;
        }
        // A multi-line edit box inside a window with the dialog manager's keys asks its
        // parent to move the focus on Tab, and to close on Escape: the window decides the
        // first; the second is no panel's to do.
        case WM_NEXTDLGCTL:
            return ::SendMessageW(::GetAncestor(Handle(), GA_ROOT), message, wParam, lParam);
        case WM_CLOSE:
            return 0;
        default:
            return Default(message, wParam, lParam);
        }
    }
    RECT AlignArea() const override {
        RECT area = WindowPeer::AlignArea();
        ::InflateRect(&area, -kEdgeWidth, -kEdgeWidth);
        return area;
    }
};

} // namespace

void RegisterPanelClass() {
    WindowPeer::RegisterToolkitClass(kPanelClass, CS_HREDRAW | CS_VREDRAW);
}

std::unique_ptr<WindowPeer> MakePanelPeer(TControl& control) {
    return std::make_unique<PanelPeer>(control);
}

} // namespace vantrel::platform::win32
