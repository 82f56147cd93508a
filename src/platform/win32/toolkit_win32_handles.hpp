// Sole ownership of the window system's objects that the toolkit makes: windows, GDI objects,
// icons and hooks, each given back to the system when its owner goes.
#pragma once

#include "platform/win32/toolkit_win32_system.hpp"

#include "platform/win32/unique_handle.hpp"

namespace vantrel::platform::win32 {

using UniqueWindow = UniqueObject<HWND, &::DestroyWindow>;
using UniqueFont = UniqueObject<HFONT, &::DeleteObject>;
using UniqueBitmap = UniqueObject<HBITMAP, &::DeleteObject>;
using UniqueIcon = UniqueObject<HICON, &::DestroyIcon>;
using UniqueHook = UniqueObject<HHOOK, &::UnhookWindowsHookEx>;
using UniqueMenu = UniqueObject<HMENU, &::DestroyMenu>;

// A window's device context for drawing or measuring, given back when the owner goes.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
    ~WindowDc() {
        if (dc_ != nullptr)
            ::ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// An object selected into a device context for as long as the owner lives; the one it
// replaced comes back afterwards.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (previous_ != nullptr && previous_ != HGDI_ERROR)
            ::SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Painting between BeginPaint and EndPaint.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window), dc_(::BeginPaint(window, &paint_)) {}
    ~PaintScope() { ::EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC Dc() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

} // namespace vantrel::platform::win32
