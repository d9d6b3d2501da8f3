#pragma once
// The pointer's position on the screen, or (0, 0) where there is no pointer
// (no windowing session, as in tests and the scripted host).

namespace zan::crypt::cipher {

struct PointerPosition {
    int x = 0, y = 0;
};

PointerPosition CurrentPointerPosition();

}  // namespace zan::crypt::cipher
