#include "EscapeKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "fx/ui/Window.h"

void PressEscape(Window& window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.widget(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    if (window.widget())
        QApplication::sendEvent(window.widget(), &release);
}
