#pragma once
// Which method buttons the merchant's method list leaves usable, when the
// merchant enforces it (option flag 1), and when the OK Cashbag point
// accumulation button is offered.

#include <cstdint>
#include <vector>

#include "fx/CString.h"
#include "main/window/MethodTable.h"

namespace zan::main {

enum class ListMoment {
    SetUp,          // the window has just created its buttons, all enabled
    AfterDownload,  // a module or the toolkit was fetched, or Back re-opens the choice
};

// The button changes to apply, in order. At set-up only missing contracts
// are disabled, and never the card and ISP buttons; after a download all
// nine buttons get a state, enabled unless their contract is missing.
std::vector<ButtonState> ApplyMethodList(ListMoment moment, const CString& methodList, int32_t optionFlag);

// After a module load: the accumulation button shows beside a plain card
// payment (not the card part of a combined point payment) when the
// merchant's accept text holds "OCB" (case-sensitive), and hides otherwise.
// combinedPointState is PaySession.combinedPointState as the load found it.
bool PointAccumulationShown(MethodNumber loadedMethod, int32_t combinedPointState, const CString& acceptText);

}  // namespace zan::main
