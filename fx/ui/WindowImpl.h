#pragma once
// Inside the window layer: what a Window keeps besides its public fields,
// the QObject that carries its timers, queued messages and event filter, and
// the takeover of a control by another window object. Not for use outside fx/ui.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

#include "fx/ui/Window.h"

class Dialog;

namespace fx::ui {

// The only maker of the layer's key (not exported).
__attribute__((visibility("hidden"))) LayerKey MakeLayerKey();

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

// Is this pointer a Window that is still alive? Only for pointers that come
// from outside the layer (messages sent by libraries and modules, parents
// and host areas they pass in).
bool IsLive(const Window* window);

// Messages posted (PostMessage) and neither handled nor dropped yet.
int QueuedMessages();

// One window object answering for a control another one made
// (Window::SubclassDlgItem): while it lives the parent's id answers the taker
// and the control's events reach the taker; its end gives the id back. The
// parent and the original control tell it when they go first, so it never
// touches either after that.
class ControlTakeover {
public:
    ControlTakeover(Window& parent, int id, Window& taker, Window& original);
    ~ControlTakeover();
    ControlTakeover(const ControlTakeover&) = delete;
    ControlTakeover& operator=(const ControlTakeover&) = delete;

    Window& Taker() const { return m_taker; }
    void ParentGone() { m_parent = nullptr; }
    void OriginalGone() { m_original = nullptr; }

private:
    Window* m_parent;
    int m_id;
    Window& m_taker;
    Window* m_original;
};

// What a control does by itself with an event nobody took (static clicks).
bool ControlDefault(Window& control, QEvent& event);

// Building and driving the standard controls (Controls.cpp).
QWidget* MakeControlWidget(Window& owner, const fx::ControlTemplate& row, QWidget* parent, const Rect& pixels);
void NotifyParent(Window& control, int code);
QImage LoadImageResource(const fx::ModuleResources* module, int id, fx::ResourceKind kind);
QWidget* MakeBrowserWidget(QWidget* parent);

}  // namespace fx::ui

struct Window::Impl {
    QPointer<QWidget> widget;
    bool ownsWidget = false;
    bool ownedByParent = false;                     // one of the parent's template controls
    std::unique_ptr<fx::ui::WindowHook> hook;
    std::vector<std::unique_ptr<Window>> controls;  // made from the template, in order
    std::map<int, Window*> byId;                    // first control of each id, or its taker
    std::vector<fx::ui::ControlTakeover*> takeovers;  // of this window's controls
    std::map<unsigned, int> timers;                 // timer id -> Qt timer id
    CString text;                                   // the text as set, for controls that show it changed
    std::unique_ptr<fx::ui::ControlTakeover> takeover;  // the control this window took over
    fx::ui::ControlTakeover* takenBy = nullptr;     // who took this control over
};
