#pragma once
// The runtime's window object: a dialog or one of its controls, drawn by Qt.
// It keeps the small model the system relies on: controls found by id,
// messages by number to one handler (WindowProc), timers by id, texts in
// code page 949 (converted only where they meet a widget).
//
// Lifetime: a Window owns its widget and deletes it at once when it is
// destroyed or DestroyWindow() is called (never later), together with its
// timers and the messages still queued for it. Libraries are released right
// after their calls, so nothing a library made may wait for a later turn of
// the event loop.
//
// A Window keeps what every window has. What only one kind of control does
// is reached through a small handle over its window, the way the platform's
// control classes wrap one (fx/ui/Button.h, ComboBox.h, ProgressBar.h,
// Animation.h, BrowserView.h):
//     fx::ComboBox combo(dialog.GetDlgItem(id));
//     combo.AddString("...");

#include <cstdint>
#include <memory>

#include "fx/CString.h"
#include "fx/Resources.h"
#include "fx/WinTypes.h"
#include "fx/ui/DialogTemplate.h"

class QEvent;
class QWidget;
class QImage;

namespace fx {

using COLORREF = uint32_t;  // 0x00BBGGRR, as the platform stores colours
constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
constexpr int GetRValue(COLORREF c) { return c & 0xFF; }
constexpr int GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

// System colours the skinned controls use.
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
FX_API COLORREF GetSysColor(int index);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// Notification codes in the high word of WM_COMMAND's wParam.
constexpr int BN_CLICKED = 0;
constexpr int STN_CLICKED = 0;
constexpr int CBN_SELCHANGE = 1;
constexpr int EN_CHANGE = 0x300;

constexpr uintptr_t MakeCommandParam(int id, int code) { return uintptr_t(uint16_t(id)) | (uintptr_t(uint16_t(code)) << 16); }
constexpr int CommandId(uintptr_t wParam) { return int(wParam & 0xFFFF); }
constexpr int CommandCode(uintptr_t wParam) { return int((wParam >> 16) & 0xFFFF); }

}  // namespace fx

namespace fx::ui {
// The key to the window layer's own entry points of Window and Dialog. Only
// the layer (libzanfx) makes one: its maker is not exported.
class LayerKey {
    LayerKey() = default;
    friend LayerKey MakeLayerKey();
};
}  // namespace fx::ui

class FX_API Window {
public:
    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The message handler. SendMessage calls it at once; PostMessage queues
    // the call for the event loop. The default handles WM_CLOSE by destroying
    // the window and answers 0 to everything else.
    virtual intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam);

    // Every Qt event of this window's widget passes here first; answering
    // true consumes it. Owner-drawn controls paint and track the mouse here.
    virtual bool OnEvent(QEvent& event);

    // Called once the widget is gone (DestroyWindow or the parent's end).
    virtual void PostNcDestroy() {}

    bool IsWindow() const;              // the widget exists
    void DestroyWindow();               // deletes the widget and the child controls now

    // Controls by id (nullptr when there is none).
    Window* GetDlgItem(int id) const;
    int GetDlgCtrlID() const { return m_id; }
    Window* GetParent() const { return m_parent; }
    void SetDlgItemText(int id, const char* text);
    CString GetDlgItemText(int id) const;

    // What the control was made as, and its template style bits.
    fx::ControlKind Kind() const { return m_kind; }
    unsigned GetStyle() const { return m_style; }

    void SetWindowText(const char* text);  // CP949
    CString GetWindowText() const;

    void ShowWindow(int command);          // SW_SHOW or SW_HIDE
    bool IsWindowVisible() const;          // shown and every parent shown
    bool IsShown() const;                  // its own visibility flag
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    void SetFocus();
    bool HasFocus() const;

    // Rectangles: on screen, in the parent's client coordinates, and the
    // client area (origin 0, 0).
    Rect GetWindowRect() const;
    Rect GetRectInParent() const;
    Rect GetClientRect() const;
    // In the parent's client coordinates; for a top-level window on screen.
    void MoveWindow(int x, int y, int width, int height, bool repaint = true);
    void MoveWindow(const Rect& rect, bool repaint = true) { MoveWindow(rect.left, rect.top, rect.width(), rect.height(), repaint); }
    void CenterWindow();
    void Invalidate();
    void UpdateWindow();  // paints now

    // Timers deliver WM_TIMER with the id as wParam. A second SetTimer with
    // the same id restarts it. All die with the window.
    bool SetTimer(unsigned id, unsigned milliseconds);
    bool KillTimer(unsigned id);

    // Looks: fonts (the template face 굴림 is drawn with NanumGothic), text and
    // background colours, the hand cursor or a cursor resource, tooltips.
    void SetFont(const char* face, int pixelHeight, int weight = 400);
    void SetTextColor(fx::COLORREF color);
    void SetBackgroundColor(fx::COLORREF color);  // solid fill behind the text
    void SetHandCursor();
    void SetCursorResource(int resourceId);  // the module's cursor image, else the hand
    void SetToolTip(const char* text);
    void SetIcon(int resourceId);            // from the window's module

    // Takes over control `id` of `parent` (it must exist): from now on
    // GetDlgItem(id) answers this object and the control's events reach this
    // object's OnEvent. Undone when this object is destroyed.
    bool SubclassDlgItem(int id, Window* parent);

    // The widget, for drawing code and screenshots. nullptr once destroyed.
    QWidget* widget() const;
    QImage Grab() const;
    bool SaveImage(const char* path) const;  // PNG

    // The resources of the library that made this window.
    const fx::ModuleResources* Module() const { return m_module; }

    // Windows alive in this process (for the tests that load and release
    // libraries many times).
    static int LiveCount();

    // The window layer's own entry points: only the layer can make the key.
    struct Impl;
    Impl& State(fx::ui::LayerKey) { return *m_impl; }
    // Adopts a new widget (owned from now on) for one of the layer's window kinds.
    void AttachWidget(fx::ui::LayerKey, QWidget* widget, Window* parent, int id, fx::ControlKind kind, unsigned style);
    // Adds a control made from a template row to this window.
    Window* CreateControl(fx::ui::LayerKey, const fx::ControlTemplate& row, const fx::BaseUnits& units);
    // Runs the handler with the resources of the library that made the window.
    intptr_t Dispatch(fx::ui::LayerKey, unsigned message, uintptr_t wParam, intptr_t lParam);
    // Deletes the widget, the controls, timers and queued messages now;
    // PostNcDestroy follows when `notify` and there was a widget.
    void Destroy(fx::ui::LayerKey, bool notify);

private:
    std::unique_ptr<Impl> m_impl;
    Window* m_parent = nullptr;
    int m_id = 0;
    fx::ControlKind m_kind = fx::ControlKind::StaticText;
    unsigned m_style = 0;
    const fx::ModuleResources* m_module = nullptr;
};

namespace fx {

// Synchronous: calls the window's handler now and answers its result.
// A null or destroyed window answers 0.
FX_API intptr_t SendMessage(Window* window, unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0);
// Queued: the handler runs on a later turn of the event loop, in posting
// order. Messages for a window destroyed meanwhile are dropped. Answers false
// for a null or destroyed window.
FX_API bool PostMessage(Window* window, unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0);

}  // namespace fx
