#include "fx/ui/Dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

#include "fx/Automation.h"
#include "fx/Resources.h"
#include "fx/ui/Application.h"
#include "fx/ui/Font.h"
#include "fx/ui/WindowImpl.h"

using namespace fx::ui;

namespace {

// A dialog's own surface. Its events pass the window's hook like any
// control's; nothing else is needed here.
class SurfaceWidget : public QWidget {
public:
    using QWidget::QWidget;
};

Qt::WindowFlags topLevelFlags(unsigned style)
{
    if ((style & fx::WS_CAPTION) == fx::WS_CAPTION) {
        Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (style & fx::WS_SYSMENU)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        return flags;
    }
    return Qt::Window | Qt::FramelessWindowHint;
}

QWidget* focusTarget(Window& dialog, const fx::DialogTemplate& t)
{
    // As the platform does: the first control that takes the tab key and the focus.
    for (const fx::ControlTemplate& row : t.controls) {
        Window* control = dialog.GetDlgItem(row.id);
        QWidget* w = control ? control->widget() : nullptr;
        if (w && w->isVisibleTo(dialog.widget()) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
            return w;
    }
    return nullptr;
}

// Pages made inside a host area (CreateInside), oldest first, while their
// objects live: automation finds them from the dialog they sit in.
std::vector<Dialog*>& pages()
{
    static std::vector<Dialog*> list;
    return list;
}

// A left click at the middle of the widget, delivered as the platform
// delivers a person's: through the event filters to the widget.
void sendClick(QWidget* widget)
{
    // A check box answers on its box and label, which start at its left edge.
    QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    if (qobject_cast<QCheckBox*>(widget))
        local.setX(std::min(local.x(), widget->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2.0 + 1));
    const QPointF global = widget->mapToGlobal(local);
    QPointer<QWidget> alive(widget);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    if (!alive)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

}  // namespace

Dialog::Dialog(int templateId, Window* parent) : m_templateId(templateId), m_owner(parent) {}

Dialog::~Dialog()
{
    if (m_running)
        EndDialog(fx::IDCANCEL);
    std::erase(pages(), this);
}

bool Dialog::build(Window* parentForWidget, bool asChild)
{
    const fx::DialogTemplate* t = fx::FindDialogTemplate(m_templateId);
    if (!t)
        return false;
    fx::EnsureApplication();
    Destroy(MakeLayerKey(), false);
    m_units = fx::BaseUnitsFor(t->fontName, t->fontPoints);
    QWidget* parentWidget = parentForWidget && IsLive(parentForWidget) ? parentForWidget->widget() : nullptr;
    SurfaceWidget* surface;
    if (asChild) {
        surface = new SurfaceWidget(parentWidget);
    } else {
        surface = new SurfaceWidget(parentWidget ? parentWidget->window() : nullptr, topLevelFlags(t->style));
    }
    surface->setFont(fx::UiFont(t->fontName, fx::PointsToPixels(t->fontPoints)));
    const Rect size = fx::DialogUnitsToPixels(t->x, t->y, t->cx, t->cy, m_units);
    surface->resize(size.width(), size.height());
    AttachWidget(MakeLayerKey(), surface, asChild ? parentForWidget : m_owner, m_templateId, fx::ControlKind::Dialog, t->style);
    SetWindowText(t->caption);
    for (const fx::ControlTemplate& row : t->controls)
        CreateControl(MakeLayerKey(), row, m_units);
    if (!asChild) {
        if ((t->style & fx::DS_CENTER) || (t->x == 0 && t->y == 0))
            CenterWindow();
        else {
            QPoint origin = parentWidget ? parentWidget->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
            surface->move(origin + QPoint(size.left, size.top));
        }
    } else {
        surface->move(size.left, size.top);
    }
    return true;
}

int Dialog::DoModal()
{
    if (m_running || !build(m_owner, false))
        return -1;
    m_modal = true;
    m_running = true;
    m_result = 0;
    widget()->setWindowModality(Qt::ApplicationModal);
    open(OnInitDialog());
    if (m_running)
        if (fx::AutomationObserver* observer = fx::CurrentAutomationObserver())
            observer->OnDialogShown(*this);

    QEventLoop loop;
    m_loop = &loop;
    if (runObserved())
        runForPerson();
    m_loop = nullptr;
    m_running = false;
    // Nothing of the run may outlive the call that ran it.
    Destroy(MakeLayerKey(), false);
    return m_result;
}

void Dialog::open(bool defaultFocus)
{
    if (!m_running || !IsWindow())
        return;
    widget()->show();
    if (!fx::IsHeadless()) {
        widget()->raise();
        widget()->activateWindow();
    }
    if (const fx::DialogTemplate* t = fx::FindDialogTemplate(m_templateId); defaultFocus && t)
        if (QWidget* first = focusTarget(*this, *t))
            first->setFocus(Qt::TabFocusReason);
}

bool Dialog::runObserved()
{
    // Waits never block for longer than a tick, so that the observer can
    // keep time while nothing happens.
    QTimer tick;
    tick.start(fx::kAutomationTickMs);
    // Asked at each idle point while the observer acts and the dialog stays
    // open; the observer installed at that moment answers.
    int round = 0;
    while (m_running) {
        fx::AutomationObserver* observer = fx::CurrentAutomationObserver();
        if (!observer)
            return true;
        if (!IsIdle()) {
            observer->OnModalDialogBusy(*this);
            if (m_running)
                m_loop->processEvents(QEventLoop::WaitForMoreEvents);
            continue;
        }
        const fx::DialogAnswer answer = observer->OnModalDialog(*this, round++);
        if (!m_running)
            return false;
        switch (answer) {
        case fx::DialogAnswer::NotHandled:
            return true;
        case fx::DialogAnswer::Acted:
            fx::PumpWaitingMessages();
            break;
        case fx::DialogAnswer::Wait:
            m_loop->processEvents(QEventLoop::WaitForMoreEvents);
            break;
        }
    }
    return false;
}

bool Dialog::IsIdle() const
{
    // Message boxes, nested runs and downloads (which pump messages while
    // they last) only run inside a handler: when the loop of this run looks,
    // none of them is open.
    return IsWindow() && widget()->isVisible() && !m_starting && fx::ui::QueuedMessages() == 0;
}

Dialog* Dialog::FindPage(int templateId) const
{
    const std::vector<Dialog*>& list = pages();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Dialog* page = *it;
        if (page->TemplateId() != templateId || !page->IsWindow() || !page->IsShown())
            continue;
        for (const Window* up = page->GetParent(); IsLive(up); up = up->GetParent())
            if (up == this)
                return page;
    }
    return nullptr;
}

std::vector<Window*> Dialog::Controls() const
{
    std::vector<Window*> list;
    if (!IsWindow())
        return list;
    Window& self = const_cast<Dialog&>(*this);
    for (const std::unique_ptr<Window>& control : self.State(MakeLayerKey()).controls) {
        const ControlTakeover* takenBy = control->State(MakeLayerKey()).takenBy;
        list.push_back(takenBy ? &takenBy->Taker() : control.get());
    }
    return list;
}

void Dialog::runForPerson()
{
    if (fx::IsHeadless()) {
        std::fprintf(stderr, "dialog %d cancelled: nobody can answer it here\n", m_templateId);
        EndDialog(fx::IDCANCEL);
        return;
    }
    m_loop->exec();
}

bool Dialog::Create()
{
    const fx::DialogTemplate* t = fx::FindDialogTemplate(m_templateId);
    if (!t || !build(m_owner, (t->style & fx::WS_CHILD) != 0))
        return false;
    m_modal = false;
    m_running = false;
    OnInitDialog();
    if (IsWindow() && (t->style & fx::WS_VISIBLE))
        widget()->show();
    return IsWindow();
}

bool Dialog::CreateInside(Window* hostArea)
{
    if (!IsLive(hostArea) || !hostArea->widget())
        return false;
    Window* host = hostArea->GetParent();
    if (!IsLive(host) || !host->widget())
        return false;
    m_owner = host;
    if (!build(host, true))
        return false;
    m_modal = false;
    m_running = false;
    MoveWindow(hostArea->GetRectInParent(), false);
    OnInitDialog();
    if (!IsWindow())
        return false;
    widget()->show();
    widget()->raise();  // above the host area, among its siblings
    if (std::find(pages().begin(), pages().end(), this) == pages().end())
        pages().push_back(this);
    if (fx::AutomationObserver* observer = fx::CurrentAutomationObserver())
        observer->OnDialogShown(*this);
    return IsWindow();
}

void Dialog::EndDialog(int code)
{
    if (!m_modal) {
        m_result = code;
        DestroyWindow();
        return;
    }
    // The first end counts; a timer or message still due before the loop
    // returns must not change the answer.
    if (!m_running)
        return;
    m_result = code;
    m_running = false;
    if (QWidget* w = widget())
        w->hide();
    if (m_loop)
        m_loop->exit(code);
}

bool Dialog::ClickDlgItem(int id)
{
    Window* control = GetDlgItem(id);
    if (!control || !control->IsShown() || !control->IsWindowEnabled())
        return false;
    sendClick(control->widget());
    return true;
}

intptr_t Dialog::WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case fx::WM_COMMAND:
        OnCommand(fx::CommandId(wParam), fx::CommandCode(wParam), reinterpret_cast<Window*>(lParam));
        return 0;
    case fx::WM_CLOSE:
        // A modal dialog closes as cancelled; a modeless one goes away.
        if (m_modal)
            fx::SendMessage(this, fx::WM_COMMAND, fx::MakeCommandParam(fx::IDCANCEL, fx::BN_CLICKED), 0);
        else
            DestroyWindow();
        return 0;
    default:
        return Window::WindowProc(message, wParam, lParam);
    }
}

bool Dialog::OnCommand(int id, int, Window*)
{
    if (id == fx::IDOK) {
        OnOK();
        return true;
    }
    if (id == fx::IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

bool Dialog::PreTranslateEvent(Window*, QEvent&) { return false; }

Rect Dialog::MapDialogRect(int x, int y, int cx, int cy) const { return fx::DialogUnitsToPixels(x, y, cx, cy, m_units); }

bool Dialog::handleKey(QEvent& event)
{
    auto& key = static_cast<QKeyEvent&>(event);
    int id = 0;
    if (key.key() == Qt::Key_Escape)
        id = fx::IDCANCEL;
    else if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        // The default push button answers Enter, else IDOK.
        id = fx::IDOK;
        if (const fx::DialogTemplate* t = fx::FindDialogTemplate(m_templateId))
            for (const fx::ControlTemplate& row : t->controls)
                if (row.kind == fx::ControlKind::PushButton && (row.style & fx::BS_TYPEMASK) == fx::BS_DEFPUSHBUTTON) {
                    id = row.id;
                    break;
                }
    }
    if (id == 0)
        return false;
    Window* control = GetDlgItem(id);
    if (!control || control->IsWindowEnabled())
        fx::SendMessage(this, fx::WM_COMMAND, fx::MakeCommandParam(id, fx::BN_CLICKED), reinterpret_cast<intptr_t>(control));
    return true;
}

bool Dialog::DefaultEvent(fx::ui::LayerKey, QEvent& event)
{
    Dialog& dialog = *this;
    QWidget* w = dialog.widget();
    if (!w)
        return false;
    const bool topLevel = w->isWindow();
    switch (event.type()) {
    case QEvent::KeyPress:
        // Child pages let Enter and Escape go on to the dialog they sit in.
        if (!topLevel)
            return false;
        return dialog.handleKey(event);
    case QEvent::Close:
        fx::SendMessage(&dialog, fx::WM_CLOSE);
        event.ignore();
        return true;
    case QEvent::MouseButtonPress: {
        auto& mouse = static_cast<QMouseEvent&>(event);
        const bool frameless = topLevel && (dialog.GetStyle() & fx::WS_CAPTION) != fx::WS_CAPTION;
        if (!frameless || mouse.button() != Qt::LeftButton)
            return false;
        // Dragged by its surface, as if by a caption.
        const QPoint offset = mouse.globalPosition().toPoint() - w->pos();
        dialog.m_dragging = true;
        dialog.m_dragX = offset.x();
        dialog.m_dragY = offset.y();
        return true;
    }
    case QEvent::MouseMove: {
        auto& mouse = static_cast<QMouseEvent&>(event);
        if (!dialog.m_dragging || !(mouse.buttons() & Qt::LeftButton))
            return false;
        w->move(mouse.globalPosition().toPoint() - QPoint(dialog.m_dragX, dialog.m_dragY));
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!dialog.m_dragging)
            return false;
        dialog.m_dragging = false;
        return true;
    default:
        return false;
    }
}
