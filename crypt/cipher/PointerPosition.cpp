#include "crypt/cipher/PointerPosition.h"

#include "fx/WindowPart.h"

namespace zan::crypt::cipher {

PointerPosition CurrentPointerPosition()
{
    // Only where the window layer has started the application: asking must
    // not make one of our own.
    PointerPosition position;
    fx::GetCursorPos(position.x, position.y);
    return position;
}

}  // namespace zan::crypt::cipher
