#include "crypt/cipher/PointerPosition.h"

#include <QCursor>
#include <QGuiApplication>

namespace zan::crypt::cipher {

PointerPosition CurrentPointerPosition()
{
    // Only ask when the window layer has started the application: asking
    // would otherwise need one of our own.
    if (!QGuiApplication::instance())
        return {};
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

}  // namespace zan::crypt::cipher
