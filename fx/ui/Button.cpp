/*
 * Drives a Window's widget as a button: a Qt button is clicked and checked directly, while an
 * enabled static or image static with SS_NOTIFY reports a click to its parent as STN_CLICKED.
 */
#include "fx/ui/Button.h"

#include <QAbstractButton>

#include "fx/ui/WindowImpl.h"

namespace fx {

namespace {
QAbstractButton* asButton(Window* window) { return window ? qobject_cast<QAbstractButton*>(window->widget()) : nullptr; }
}  // namespace

void Button::Click()
{
    if (!m_window)
        return;
    QWidget* w = m_window->widget();
    if (auto* button = asButton(m_window))
        button->click();  // nothing when disabled, as for the person
    else if (w && w->isEnabled() &&
             (m_window->Kind() == ControlKind::StaticText || m_window->Kind() == ControlKind::ImageStatic) &&
             (m_window->GetStyle() & SS_NOTIFY))
        ui::NotifyParent(*m_window, STN_CLICKED);
}

int Button::GetCheck() const
{
    auto* button = asButton(m_window);
    return button && button->isChecked() ? 1 : 0;
}

void Button::SetCheck(int state)
{
    // Only checkable buttons take a state, so plain push buttons ignore it; any nonzero state
    // checks.
    if (auto* button = asButton(m_window); button && button->isCheckable())
        button->setChecked(state != 0);
}

}  // namespace fx
