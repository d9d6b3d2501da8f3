/*
 * Sends synthetic Qt key, enter, leave and mouse events straight to a window's widget through
 * QApplication::sendEvent, so tests can act on a window as a person would. The key press and the
 * click check that the widget still exists before sending their release.
 */
#include "PersonInput.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "fx/ui/Window.h"

void PressEscape(Window& window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.widget(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    // The press can close the window, so the release is sent only if a widget remains.
    if (window.widget())
        QApplication::sendEvent(window.widget(), &release);
}

void MouseEnter(Window& window)
{
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(window.widget(), &enter);
}

void MouseLeave(Window& window)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window.widget(), &leave);
}

void MouseClick(Window& window)
{
    // A QPointer becomes null if the press destroys the widget, which the check before the release
    // relies on.
    QPointer<QWidget> widget = window.widget();
    const QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    if (widget)
        QApplication::sendEvent(widget, &release);
}
