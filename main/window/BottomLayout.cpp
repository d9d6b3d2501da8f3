/*
 * Computes the ordered place swaps and the Back, OK and Cancel visibility that the window applies
 * after a module load. Methods outside the switch get an empty layout, which leaves the three
 * buttons hidden by the loader and Next as it was.
 */
#include "main/window/BottomLayout.h"

namespace zan::main {

namespace {

// Next in OK's place, unless Next already stands shown.
void nextUnlessShown(BottomLayout& layout, const BottomFacts& facts)
{
    // When Next is already shown the swap is skipped, so OK stays where it stands, hidden by the
    // loader.
    if (!facts.nextShown)
        layout.swaps.push_back(PlaceSwap::NextInOkPlace);
}

}  // namespace

BottomLayout LayOutBottom(MethodNumber number, const BottomFacts& facts)
{
    BottomLayout layout;
    switch (number) {
    case method::Card:
        layout.swaps = {PlaceSwap::OkInNextPlace};
        layout.showCancel = true;
        // For card, Back shows only when combinedPointState is nonzero.
        layout.showBack = facts.combinedPointState != 0;
        break;
    case method::Isp:
    case method::Mondex:
    case method::Securities:
        layout.swaps = {PlaceSwap::OkInNextPlace};
        layout.showCancel = true;
        break;
    case method::Account: {
        bool nextShown = facts.nextShown;
        // Step 1 with Next hidden swaps Next into OK's place, so Cancel and Back both show. Step 3
        // with Next hidden shows neither unless forceCancel is set, and the layout then asks for
        // that mark to be cleared.
        if (facts.step <= 1 && !nextShown) {
            layout.swaps.push_back(PlaceSwap::NextInOkPlace);
            nextShown = true;
        }
        // From step 2 on Cancel shows only beside Next, or once after Back
        // came down from above step 2.
        layout.showCancel = !(facts.step >= 2 && !nextShown) || facts.forceCancel;
        layout.clearForceCancel = facts.forceCancel;
        layout.showBack = facts.step == 1;
        break;
    }
    case method::Netimoney:
    case method::Nemo:
        // At step 1, Next first takes OK's place and OK then moves back over it, so OK ends shown
        // and Next hidden.
        layout.swaps = {PlaceSwap::NextInOkPlace};
        if (facts.step == 1)
            layout.swaps.push_back(PlaceSwap::OkInNextPlace);
        layout.showCancel = true;
        layout.showBack = facts.step > 0;
        break;
    case method::OcbPoint:
        if (facts.step == 0)
            nextUnlessShown(layout, facts);
        layout.showCancel = true;
        layout.showBack = facts.step > 0;
        break;
    case method::PointAccumulation:
    case method::CipherStep:
        // These roles show OK where it stands, with no swap, leaving Next in its earlier state.
        layout.showOk = true;
        layout.showCancel = true;
        break;
    case method::MobilePhone:
        // From step 3 on no swap happens, so only Cancel is shown and Next keeps its earlier
        // state.
        if (facts.step == 0)
            nextUnlessShown(layout, facts);
        else if (facts.step == 1 || facts.step == 2)
            layout.swaps = {PlaceSwap::OkInNextPlace};
        layout.showCancel = true;
        break;
    default:
        break;
    }
    return layout;
}

}  // namespace zan::main
