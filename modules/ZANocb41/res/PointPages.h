#pragma once
// The OK Cashbag module's pages, its accumulation dialog and its resources.

#include "fx/Resources.h"

namespace zan::pointmodule::res {

// Step 0: the point card.
inline constexpr int IDD_CARD = 3300;
inline constexpr int IDC_CARD_NUMBER = 3301;  // edit: 16 digits
inline constexpr int IDC_PASSWORD = 3302;     // edit (password): 4 digits
// Step 1: the points to use.
inline constexpr int IDD_POINTS = 3310;
inline constexpr int IDC_TOTAL = 3311;        // static: the amount to pay
inline constexpr int IDC_POINTS = 3312;       // edit: points (1 point pays 1 won)
inline constexpr int IDC_REST_BY_CARD = 3313; // check box: the card pays the rest
// The accumulation beside a card payment (modal).
inline constexpr int IDD_ACCUMULATE = 3320;
inline constexpr int IDC_ACCUMULATE_NUMBER = 3321;  // edit: 16 digits
inline constexpr int IDC_ACCUMULATE_OK = 1;
inline constexpr int IDC_ACCUMULATE_CANCEL = 2;

const fx::ModuleResources& Resources();

}  // namespace zan::pointmodule::res
