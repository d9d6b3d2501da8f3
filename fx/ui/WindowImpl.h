#pragma once
// Inside the window layer: what a Window keeps besides its public fields,
// and the QObject that carries its timers, queued messages and event filter.
// Not for use outside fx/ui.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

#include "fx/ui/Window.h"

class QMovie;

namespace fx::ui {

// Conversions at the widget edge.
QString ToQt(const char* cp949);
CString FromQt(const QString& text);

class WindowHook : public QObject {
public:
    explicit WindowHook(Window* owner) : m_owner(owner) {}
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    Window* m_owner;
};

// Is this pointer a Window that is still alive?
bool IsLive(const Window* window);

}  // namespace fx::ui

struct Window::Impl {
    QPointer<QWidget> widget;
    bool ownsWidget = false;
    std::unique_ptr<fx::ui::WindowHook> hook;
    std::vector<std::unique_ptr<Window>> controls;  // made from the template, in order
    std::map<int, Window*> byId;                    // first control of each id, or its subclasser
    std::map<unsigned, int> timers;                 // timer id -> Qt timer id
    CString text;                                   // the text as set, for controls that show it changed
    Window* subclassed = nullptr;                   // the control this window took over
    QPointer<QMovie> movie;
};

// The layer's access to Window's private parts.
class WindowAccess {
public:
    static Window::Impl& impl(Window& window) { return *window.m_impl; }
    static const Window::Impl& impl(const Window& window) { return *window.m_impl; }
    static intptr_t dispatch(Window& window, unsigned message, uintptr_t wParam, intptr_t lParam)
    {
        return window.Dispatch(message, wParam, lParam);
    }
    static Window* createControl(Window& parent, const fx::ControlTemplate& row, const fx::BaseUnits& units)
    {
        return parent.CreateControl(row, units);
    }
    static void attach(Window& window, QWidget* widget, Window* parent, int id, fx::ControlKind kind, unsigned style)
    {
        window.AttachWidget(widget, parent, id, kind, style);
    }
    static void destroy(Window& window, bool notify);
    // What a control does by itself with an event nobody took (static clicks).
    static bool controlDefault(Window& control, QEvent& event);
};

// Building and driving the standard controls (Controls.cpp).
namespace fx::ui {
QWidget* MakeControlWidget(Window& owner, const fx::ControlTemplate& row, QWidget* parent, const Rect& pixels);
void NotifyParent(Window& control, int code);
QImage LoadImageResource(const fx::ModuleResources* module, int id, fx::ResourceKind kind);
QWidget* MakeBrowserWidget(QWidget* parent);
void NavigateBrowser(QWidget* browser, const char* url);
}  // namespace fx::ui

class Dialog;
class DialogAccess {
public:
    static bool preTranslate(Dialog& dialog, Window* target, QEvent& event);
    static bool defaultEvent(Dialog& dialog, QEvent& event);
};
