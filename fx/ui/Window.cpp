/*
 * The window layer's core. Each Window keeps an Impl with its widget, its controls and their id
 * map, its timers and a WindowHook. The hook filters the widget's Qt events through the dialog's
 * PreTranslate, the window's OnEvent and the default handling. The same hook receives posted
 * messages and timer ticks and passes them to Dispatch and WindowProc. ControlTakeover records
 * that one window (through SubclassDlgItem) answers for a control another window made: it repoints
 * the parent's id map and restores it when it ends. A global set of live windows lets SendMessage
 * and PostMessage refuse pointers to destroyed windows.
 */
#include "fx/ui/Window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimerEvent>

#include <optional>
#include <utility>
#include <unordered_set>

#include "fx/Codepage.h"
#include "fx/Resources.h"
#include "fx/ui/Application.h"
#include "fx/ui/Dialog.h"
#include "fx/ui/Font.h"
#include "fx/ui/WindowImpl.h"

namespace fx::ui {

namespace {
// Every Window enters this set in its constructor and leaves it in its destructor. IsLive only
// tests membership, so it never dereferences a dangling pointer.
std::unordered_set<const Window*>& liveWindows()
{
    static std::unordered_set<const Window*> live;
    return live;
}

// Registered once per process, so posted messages cannot be mistaken for any other event type.
const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

int g_queuedMessages = 0;

// Counted from posting until it is handled or dropped with its window.
struct MessageEvent : QEvent {
    // The count rises here and falls in the destructor. Qt deletes a posted event after delivering
    // it, or when its receiver is destroyed, so an event counts until it is handled or dropped.
    MessageEvent(unsigned m, uintptr_t w, intptr_t l) : QEvent(kMessageEvent), message(m), wParam(w), lParam(l)
    {
        ++g_queuedMessages;
    }
    ~MessageEvent() override { --g_queuedMessages; }
    // A copy would run the destructor without ever having counted, driving the counter below the
    // real number.
    MessageEvent(const MessageEvent&) = delete;
    MessageEvent& operator=(const MessageEvent&) = delete;
    unsigned message;
    uintptr_t wParam;
    intptr_t lParam;
};

// Looks only one level up: the target itself, or its direct parent when that is a dialog.
Dialog* dialogFor(Window* target)
{
    if (auto* self = dynamic_cast<Dialog*>(target))
        return self;
    return dynamic_cast<Dialog*>(target->GetParent());
}
}  // namespace

LayerKey MakeLayerKey() { return LayerKey(); }

int QueuedMessages() { return g_queuedMessages; }

bool IsLive(const Window* window) { return window && liveWindows().count(window) != 0; }

QString ToQt(const char* cp949) { return QString::fromStdString(Cp949ToUtf8(cp949 ? cp949 : "")); }

CString FromQt(const QString& text) { return CString(Utf8ToCp949(text.toStdString())); }

bool WindowHook::event(QEvent* event)
{
    if (event->type() == kMessageEvent) {
        auto* m = static_cast<MessageEvent*>(event);
        // The window may destroy itself in its handler (and this hook with
        // it): nothing here is touched afterwards.
        m_owner->Dispatch(MakeLayerKey(), m->message, m->wParam, m->lParam);
        // Answers at once without touching the hook or the window, because the handler may have
        // destroyed both.
        return true;
    }
    if (event->type() == QEvent::Timer) {
        const int qtId = static_cast<QTimerEvent*>(event)->timerId();
        // Maps Qt's timer id back to the caller's id. After SetTimer(7, ...), a tick reaches
        // WindowProc as WM_TIMER with wParam 7.
        for (const auto& [id, running] : m_owner->State(MakeLayerKey()).timers)
            if (running == qtId) {
                m_owner->Dispatch(MakeLayerKey(), fx::WM_TIMER, id, 0);
                return true;
            }
        // A tick from a timer no longer in the map is swallowed rather than passed on.
        return true;
    }
    return QObject::event(event);
}

bool WindowHook::eventFilter(QObject* watched, QEvent* event)
{
    // The control may have been taken over (SubclassDlgItem): its events go
    // to whoever answers for it now.
    const ControlTakeover* takenBy = m_owner->State(MakeLayerKey()).takenBy;
    Window* target = takenBy ? &takenBy->Taker() : m_owner;
    // Handlers run with the resources of the module that owns the target.
    std::optional<fx::ModuleGuard> guard;
    if (target->Module())
        guard.emplace(*target->Module());
    // Handlers may destroy the window (and its hook) or its widget.
    QPointer<QObject> alive(watched);
    // Destroy resets the hook, so this pointer going null shows that the target was destroyed, or
    // had its widget torn down, while its handler ran.
    QPointer<WindowHook> targetAlive(target->State(MakeLayerKey()).hook.get());
    auto gone = [&] { return !alive || !targetAlive; };
    if (Dialog* dialog = dialogFor(target))
        if (dialog->PreTranslate(MakeLayerKey(), target, *event))
            return true;
    // Answering true stops Qt from delivering the event any further once the widget or the target
    // is gone.
    if (gone())
        return true;
    if (target->OnEvent(*event))
        return true;
    if (gone())
        return true;
    if (auto* self = dynamic_cast<Dialog*>(target))
        return self->DefaultEvent(MakeLayerKey(), *event);
    return ControlDefault(*target, *event);
}

// The parent's id now answers the taker. The parent lists this takeover so its Destroy can notify
// it. The original's takenBy makes its event filter forward to the taker.
ControlTakeover::ControlTakeover(Window& parent, int id, Window& taker, Window& original)
    : m_parent(&parent), m_id(id), m_taker(taker), m_original(&original)
{
    Window::Impl& from = parent.State(MakeLayerKey());
    from.byId[id] = &taker;
    from.takeovers.push_back(this);
    original.State(MakeLayerKey()).takenBy = this;
}

ControlTakeover::~ControlTakeover()
{
    // m_original and m_parent are each tested because either may already have been cleared before
    // this destructor runs.
    if (m_original)
        m_original->State(MakeLayerKey()).takenBy = nullptr;
    if (!m_parent)
        return;
    // m_parent is cleared first, so a later pass through this destructor returns early instead of
    // touching the parent again.
    Window::Impl& from = std::exchange(m_parent, nullptr)->State(MakeLayerKey());
    std::erase(from.takeovers, this);
    // Give the control back to the window that made it, unless the parent
    // was rebuilt meanwhile; a control that is gone leaves its id to nobody.
    if (auto it = from.byId.find(m_id); it != from.byId.end() && it->second == &m_taker) {
        if (m_original)
            it->second = m_original;
        else
            from.byId.erase(it);
    }
}

}  // namespace fx::ui

using namespace fx::ui;

Window::Window() : m_impl(std::make_unique<Impl>()) { liveWindows().insert(this); }

Window::~Window()
{
    // Runs without notification: inside a destructor, a virtual PostNcDestroy would not reach a
    // derived class anyway.
    Destroy(MakeLayerKey(), false);
    // Whoever took this control over gives its id back to nobody now.
    if (m_impl->takenBy)
        std::exchange(m_impl->takenBy, nullptr)->OriginalGone();
    liveWindows().erase(this);
}

void Window::Destroy(fx::ui::LayerKey, bool notify)
{
    Impl& impl = *m_impl;
    // Timers and queued messages die with the hook.
    impl.timers.clear();
    impl.hook.reset();
    if (impl.takeover) {
        // Resetting the takeover runs its destructor, which gives the id back to the original
        // control.
        impl.takeover.reset();
        impl.widget = nullptr;  // the control's widget stays with its maker
    } else if (impl.ownedByParent && m_parent) {
        // The parent must not answer for a control that is gone.
        auto& byId = m_parent->m_impl->byId;
        // The entry is erased only if it still names this window; it may now name a taker.
        if (auto it = byId.find(m_id); it != byId.end() && it->second == this)
            byId.erase(it);
    }
    for (ControlTakeover* takeover : impl.takeovers)
        takeover->ParentGone();
    impl.takeovers.clear();
    impl.byId.clear();
    // Controls first: each deletes its widget while the parent's still stands.
    while (!impl.controls.empty())
        impl.controls.pop_back();
    const bool had = !impl.widget.isNull();
    if (impl.ownsWidget && impl.widget)
        delete impl.widget.data();
    impl.widget = nullptr;
    impl.ownsWidget = false;
    // The had flag ensures PostNcDestroy runs only when a widget was actually torn down, so a
    // second DestroyWindow does not call it again.
    if (notify && had)
        PostNcDestroy();
}

// The only default behaviour: WM_CLOSE destroys the window. Every other message answers 0.
intptr_t Window::WindowProc(unsigned message, uintptr_t, intptr_t)
{
    if (message == fx::WM_CLOSE)
        DestroyWindow();
    return 0;
}

bool Window::OnEvent(QEvent&) { return false; }

bool Window::IsWindow() const { return !m_impl->widget.isNull(); }

void Window::DestroyWindow() { Destroy(MakeLayerKey(), true); }

intptr_t Window::Dispatch(fx::ui::LayerKey, unsigned message, uintptr_t wParam, intptr_t lParam)
{
    // The handler runs with the resources of the library that made the
    // window, whoever sent the message.
    std::optional<fx::ModuleGuard> guard;
    if (m_module)
        guard.emplace(*m_module);
    return WindowProc(message, wParam, lParam);
}

// The window takes ownership of the widget and records the module current at this moment; Dispatch
// uses that module later.
void Window::AttachWidget(fx::ui::LayerKey, QWidget* widget, Window* parent, int id, fx::ControlKind kind, unsigned style)
{
    m_impl->widget = widget;
    m_impl->ownsWidget = true;
    m_parent = parent;
    m_id = id;
    m_kind = kind;
    m_style = style;
    m_module = fx::CurrentModule();
    m_impl->hook = std::make_unique<WindowHook>(this);
    widget->installEventFilter(m_impl->hook.get());
    // Controls are found by id; a page or pop-up made over a window is not one of them.
    if (parent && parent != this && kind != fx::ControlKind::Dialog)
        parent->m_impl->byId.emplace(id, this);
}

// Answers nullptr when this window has no widget to hold the control. The row is converted from
// dialog units: with units {6, 12}, x = 10 becomes 15 px and y = 20 becomes 30 px.
Window* Window::CreateControl(fx::ui::LayerKey, const fx::ControlTemplate& row, const fx::BaseUnits& units)
{
    if (!IsWindow())
        return nullptr;
    const Rect pixels = fx::DialogUnitsToPixels(row.x, row.y, row.cx, row.cy, units);
    auto control = std::make_unique<Window>();
    QWidget* widget = MakeControlWidget(*control, row, m_impl->widget, pixels);
    control->AttachWidget(MakeLayerKey(), widget, this, row.id, row.kind, row.style);
    control->m_impl->ownedByParent = true;
    control->m_impl->text = row.text ? row.text : "";
    widget->setVisible(!(row.style & fx::WS_HIDDEN));
    if (row.style & fx::WS_DISABLED)
        widget->setEnabled(false);
    Window* raw = control.get();
    m_impl->controls.push_back(std::move(control));
    return raw;
}

bool Window::SubclassDlgItem(int id, Window* parent)
{
    // Refuses a parent that is not live, a missing control, this window itself, or a control with
    // no widget.
    if (!IsLive(parent))
        return false;
    Window* original = parent->GetDlgItem(id);
    if (!original || original == this || !original->IsWindow())
        return false;
    // Drops whatever this window held before it borrows the control's widget.
    Destroy(MakeLayerKey(), false);
    m_impl->widget = original->m_impl->widget;
    m_impl->ownsWidget = false;
    m_impl->text = original->m_impl->text;  // it answers for the control's text too
    // This hook is not installed on the widget. The original's filter keeps receiving the widget's
    // events and forwards them here through takenBy.
    m_impl->hook = std::make_unique<WindowHook>(this);  // timers and queued messages only
    m_parent = parent;
    m_id = id;
    m_kind = original->m_kind;
    m_style = original->m_style;
    // Uses the current module when one is set, and otherwise the original control's module.
    m_module = fx::CurrentModule() ? fx::CurrentModule() : original->m_module;
    m_impl->takeover = std::make_unique<ControlTakeover>(*parent, id, *this, *original);
    return true;
}

// After a takeover this answers the taker, not the original control.
Window* Window::GetDlgItem(int id) const
{
    auto it = m_impl->byId.find(id);
    return it == m_impl->byId.end() ? nullptr : it->second;
}

void Window::SetDlgItemText(int id, const char* text)
{
    if (Window* control = GetDlgItem(id))
        control->SetWindowText(text);
}

CString Window::GetDlgItemText(int id) const
{
    Window* control = GetDlgItem(id);
    return control ? control->GetWindowText() : CString();
}

QWidget* Window::widget() const { return m_impl->widget.data(); }

void Window::ShowWindow(int command)
{
    // Every command except SW_HIDE shows the widget.
    if (QWidget* w = widget())
        w->setVisible(command != fx::SW_HIDE);
}

// isVisible also needs all ancestors shown, while IsShown checks only the widget's own flag. A
// control of a hidden dialog is therefore shown but not visible.
bool Window::IsWindowVisible() const { return widget() && widget()->isVisible(); }

bool Window::IsShown() const { return widget() && !widget()->isHidden(); }

void Window::EnableWindow(bool enable)
{
    if (QWidget* w = widget())
        w->setEnabled(enable);
}

bool Window::IsWindowEnabled() const { return widget() && widget()->isEnabled(); }

void Window::SetFocus()
{
    if (QWidget* w = widget()) {
        // A top-level window must be activated before its focus counts.
        if (w->isWindow())
            w->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    }
}

bool Window::HasFocus() const
{
    // Within its own window: offscreen windows are never the active one.
    QWidget* w = widget();
    return w && w->window()->focusWidget() == w;
}

Rect Window::GetWindowRect() const
{
    QWidget* w = widget();
    if (!w)
        return {};
    // A child widget has no frame, so its origin is mapped to global coordinates instead.
    const QRect frame = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return Rect{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

Rect Window::GetRectInParent() const
{
    QWidget* w = widget();
    if (!w)
        return {};
    if (w->isWindow())
        return GetWindowRect();
    const QRect g = w->geometry();
    return Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

Rect Window::GetClientRect() const
{
    QWidget* w = widget();
    return w ? Rect{0, 0, w->width(), w->height()} : Rect{};
}

void Window::MoveWindow(int x, int y, int width, int height, bool repaint)
{
    QWidget* w = widget();
    if (!w)
        return;
    w->move(x, y);
    // Negative sizes are clamped to 0.
    w->resize(width < 0 ? 0 : width, height < 0 ? 0 : height);
    if (repaint)
        w->update();
}

void Window::CenterWindow()
{
    QWidget* w = widget();
    if (!w)
        return;
    QRect area;
    if (QWidget* parent = w->parentWidget())
        area = w->isWindow() ? parent->window()->frameGeometry() : parent->rect();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With no parent and no screen the area is empty, and the window stays where it is.
    if (area.isEmpty())
        return;
    // With the area's centre at (400, 300), a 200x100 widget moves to (300, 250).
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

void Window::Invalidate()
{
    if (QWidget* w = widget())
        w->update();
}

void Window::UpdateWindow()
{
    if (QWidget* w = widget())
        w->repaint();
}

bool Window::SetTimer(unsigned id, unsigned milliseconds)
{
    if (!m_impl->hook || !IsWindow())
        return false;
    // Setting an existing id restarts that timer rather than adding a second one.
    KillTimer(id);
    const int qtId = m_impl->hook->startTimer(static_cast<int>(milliseconds), Qt::PreciseTimer);
    // Qt answers 0 when it cannot start a timer; nothing is recorded then.
    if (qtId == 0)
        return false;
    m_impl->timers[id] = qtId;
    return true;
}

bool Window::KillTimer(unsigned id)
{
    auto it = m_impl->timers.find(id);
    if (it == m_impl->timers.end())
        return false;
    if (m_impl->hook)
        m_impl->hook->killTimer(it->second);
    m_impl->timers.erase(it);
    return true;
}

void Window::SetFont(const char* face, int pixelHeight, int weight)
{
    if (QWidget* w = widget())
        w->setFont(fx::UiFont(face, pixelHeight, weight));
}

void Window::SetTextColor(fx::COLORREF color)
{
    if (QWidget* w = widget()) {
        QPalette palette = w->palette();
        const QColor c(fx::GetRValue(color), fx::GetGValue(color), fx::GetBValue(color));
        // One colour is used for plain, edit and button text alike.
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, c);
        w->setPalette(palette);
    }
}

void Window::SetBackgroundColor(fx::COLORREF color)
{
    if (QWidget* w = widget()) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, QColor(fx::GetRValue(color), fx::GetGValue(color), fx::GetBValue(color)));
        w->setPalette(palette);
        // Without auto-fill the Window role would not be painted behind the widget.
        w->setAutoFillBackground(true);
    }
}

void Window::SetHandCursor()
{
    if (QWidget* w = widget())
        w->setCursor(Qt::PointingHandCursor);
}

void Window::SetCursorResource(int resourceId)
{
    QWidget* w = widget();
    if (!w)
        return;
    // When the resource is missing the hand cursor is used; otherwise the image's hotspot is its
    // top-left corner.
    QImage image = LoadImageResource(m_module, resourceId, fx::ResourceKind::Cursor);
    if (image.isNull())
        w->setCursor(Qt::PointingHandCursor);  // the system's cursors here are all the hand
    else
        w->setCursor(QCursor(QPixmap::fromImage(image), 0, 0));
}

void Window::SetToolTip(const char* text)
{
    if (QWidget* w = widget())
        w->setToolTip(ToQt(text));
}

void Window::SetIcon(int resourceId)
{
    QWidget* w = widget();
    if (!w)
        return;
    // An icon resource is tried first, then a bitmap with the same id.
    QImage image = LoadImageResource(m_module, resourceId, fx::ResourceKind::Icon);
    if (image.isNull())
        image = LoadImageResource(m_module, resourceId, fx::ResourceKind::Bitmap);
    if (!image.isNull())
        w->setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

QImage Window::Grab() const
{
    QWidget* w = widget();
    return w ? w->grab().toImage() : QImage();
}

bool Window::SaveImage(const char* path) const
{
    QImage image = Grab();
    // Always writes PNG, whatever the path's extension. The path is decoded as local 8-bit text.
    return !image.isNull() && path && image.save(QString::fromLocal8Bit(path), "PNG");
}

int Window::LiveCount() { return static_cast<int>(liveWindows().size()); }

namespace fx {

COLORREF GetSysColor(int index)
{
    // Fixed colours that are not asked of the system; any unknown index is black.
    switch (index) {
    case COLOR_ACTIVEBORDER: return RGB(180, 180, 180);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    case COLOR_3DLIGHT: return RGB(227, 227, 227);
    default: return RGB(0, 0, 0);
    }
}

intptr_t SendMessage(Window* window, unsigned message, uintptr_t wParam, intptr_t lParam)
{
    // Runs the handler synchronously through Dispatch. A dead window, or one with no widget,
    // answers 0.
    if (!IsLive(window) || !window->IsWindow())
        return 0;
    return window->Dispatch(MakeLayerKey(), message, wParam, lParam);
}

bool PostMessage(Window* window, unsigned message, uintptr_t wParam, intptr_t lParam)
{
    // Fails for a dead window, a window with no widget, or a window whose hook is gone.
    if (!IsLive(window) || !window->IsWindow())
        return false;
    WindowHook* hook = window->State(MakeLayerKey()).hook.get();
    if (!hook)
        return false;
    // Qt owns the event from here; it is dropped with the hook if the
    // window goes first.
    QCoreApplication::postEvent(hook, new MessageEvent(message, wParam, lParam));
    return true;
}

}  // namespace fx
