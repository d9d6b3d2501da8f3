#pragma once
// Where the bottom buttons go after a module load. The loader has just
// hidden Back, OK and Cancel; Next keeps whatever state it had. OK and Next
// share one place: "OK in Next's place" moves OK there, shows it and hides
// Next, and "Next in OK's place" the reverse. The layout depends only on the
// method (or role) loaded, the step and the few marks below, so it is a
// table the window applies in order.

#include <cstdint>
#include <vector>

#include "main/window/MethodTable.h"

namespace zan::main {

enum class PlaceSwap {
    OkInNextPlace,
    NextInOkPlace,
};

struct BottomFacts {
    int step = 0;
    int32_t combinedPointState = 0;  // PaySession.combinedPointState
    bool nextShown = false;          // Next's own visibility before the layout
    bool forceCancel = false;        // set by Back above step 2
};

struct BottomLayout {
    std::vector<PlaceSwap> swaps;  // in order
    bool showOk = false;           // shown where it stands, without a swap
    bool showCancel = false;
    bool showBack = false;
    bool clearForceCancel = false;
    friend bool operator==(const BottomLayout&, const BottomLayout&) = default;
};

BottomLayout LayOutBottom(MethodNumber number, const BottomFacts& facts);

}  // namespace zan::main
