// The bottom-button layout after a module load, per method (or role), step
// and marks, as one table.

#include <gtest/gtest.h>

#include "main/window/BottomLayout.h"

namespace {

using namespace zan::main;
using Swaps = std::vector<PlaceSwap>;
constexpr PlaceSwap OkToNext = PlaceSwap::OkInNextPlace;
constexpr PlaceSwap NextToOk = PlaceSwap::NextInOkPlace;

struct LayoutCase {
    MethodNumber number;
    BottomFacts facts;  // step, combined point state, Next shown, force-cancel mark
    BottomLayout layout;  // swaps, show OK, Cancel, Back, clear the mark
};

const LayoutCase kCases[] = {
    // Card: OK in Next's place, Cancel, Back only for the card part of a combined payment.
    {method::Card, {0, 0, false, false}, {{OkToNext}, false, true, false, false}},
    {method::Card, {1, 1, false, false}, {{OkToNext}, false, true, true, false}},
    {method::Card, {0, 0, true, false}, {{OkToNext}, false, true, false, false}},
    // ISP, Mondex, securities.
    {method::Isp, {0, 0, false, false}, {{OkToNext}, false, true, false, false}},
    {method::Mondex, {0, 0, false, false}, {{OkToNext}, false, true, false, false}},
    {method::Securities, {2, 1, true, false}, {{OkToNext}, false, true, false, false}},
    // Account: Next at steps 0 and 1, Cancel beside Next, Back at step 1.
    {method::Account, {0, 0, false, false}, {{NextToOk}, false, true, false, false}},
    {method::Account, {0, 0, true, false}, {{}, false, true, false, false}},
    {method::Account, {1, 0, true, false}, {{}, false, true, true, false}},
    {method::Account, {1, 0, false, false}, {{NextToOk}, false, true, true, false}},
    {method::Account, {2, 0, false, false}, {{}, false, false, false, false}},
    {method::Account, {2, 0, true, false}, {{}, false, true, false, false}},
    {method::Account, {2, 0, false, true}, {{}, false, true, false, true}},
    {method::Account, {0, 0, true, true}, {{}, false, true, false, true}},
    {method::Account, {5, 0, false, false}, {{}, false, false, false, false}},
    // Netimoney and Nemo: Next, at step 1 OK in its place; Back above step 0.
    {method::Netimoney, {0, 0, false, false}, {{NextToOk}, false, true, false, false}},
    {method::Netimoney, {0, 0, true, false}, {{NextToOk}, false, true, false, false}},
    {method::Netimoney, {1, 0, false, false}, {{NextToOk, OkToNext}, false, true, true, false}},
    {method::Nemo, {2, 0, false, false}, {{NextToOk}, false, true, true, false}},
    // OCB points: Next at step 0 unless shown, Back above step 0.
    {method::OcbPoint, {0, 0, false, false}, {{NextToOk}, false, true, false, false}},
    {method::OcbPoint, {0, 0, true, false}, {{}, false, true, false, false}},
    {method::OcbPoint, {1, 0, true, false}, {{}, false, true, true, false}},
    // The roles: OK and Cancel where they stand.
    {method::PointAccumulation, {0, 0, false, false}, {{}, true, true, false, false}},
    {method::CipherStep, {1, 0, true, false}, {{}, true, true, false, false}},
    // Mobile phone: Next at step 0, OK at steps 1 and 2, only Cancel after.
    {method::MobilePhone, {0, 0, false, false}, {{NextToOk}, false, true, false, false}},
    {method::MobilePhone, {0, 0, true, false}, {{}, false, true, false, false}},
    {method::MobilePhone, {1, 0, true, false}, {{OkToNext}, false, true, false, false}},
    {method::MobilePhone, {2, 0, false, false}, {{OkToNext}, false, true, false, false}},
    {method::MobilePhone, {3, 0, false, false}, {{}, false, true, false, false}},
    // No method: nothing shown.
    {method::None, {0, 0, false, false}, {{}, false, false, false, false}},
    {11, {0, 0, false, true}, {{}, false, false, false, false}},
};

TEST(BottomLayoutTest, Table)
{
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "method " << c.number << " step " << c.facts.step << " combined "
                                          << c.facts.combinedPointState << " next " << c.facts.nextShown
                                          << " mark " << c.facts.forceCancel);
        const BottomLayout got = LayOutBottom(c.number, c.facts);
        EXPECT_EQ(got.swaps, c.layout.swaps);
        EXPECT_EQ(got.showOk, c.layout.showOk);
        EXPECT_EQ(got.showCancel, c.layout.showCancel);
        EXPECT_EQ(got.showBack, c.layout.showBack);
        EXPECT_EQ(got.clearForceCancel, c.layout.clearForceCancel);
    }
}

}  // namespace
