#pragma once
// The Mondex module's Korean texts and page template (code page 949).

#include <array>

#include "fx/ui/DialogTemplate.h"
#include "modules/kit/KitTexts.h"

namespace zan::mondex {

namespace ids {
inline constexpr int kPursePage = 3700;
inline constexpr int kPurseId = 3701;
inline constexpr int kBalance = 3702;
inline constexpr int kAmount = 3703;
inline constexpr int kPinEdit = 3704;
inline constexpr int kStatus = 3705;
}  // namespace ids

extern const std::array<const fx::DialogTemplate*, 1> kPageTemplates;

namespace texts {
extern const char kCaption[];
using modkit::texts::kWon;  // the unit after an amount, shared by every module
extern const char kNoCard[];
extern const char kBadPin[];
extern const char kWrongPin[];
extern const char kShortBalance[];   // "%s" the balance
extern const char kBadAmount[];
extern const char kDebitFailed[];
extern const char kReady[];
}  // namespace texts

}  // namespace zan::mondex
