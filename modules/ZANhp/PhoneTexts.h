#pragma once
// The mobile-phone module's Korean texts and page templates (code page 949).

#include <array>

#include "fx/ui/DialogTemplate.h"
#include "modules/kit/KitTexts.h"

namespace zan::phone {

// Page templates and their controls.
namespace ids {
inline constexpr int kNumberPage = 3800;  // step 0: number, carrier, agreement
inline constexpr int kPhoneEdit = 3801;
inline constexpr int kCarrierCombo = 3802;
inline constexpr int kAgreeCheck = 3803;
inline constexpr int kNumberAmount = 3804;
inline constexpr int kWaitPage = 3810;    // step 1: the ARS call is coming
inline constexpr int kWaitAmount = 3811;
inline constexpr int kWaitPhone = 3812;
inline constexpr int kWaitStatus = 3813;
inline constexpr int kRetypeButton = 3814;
inline constexpr int kAuthPage = 3820;    // step 2: the authorisation number
inline constexpr int kAuthAmount = 3821;
inline constexpr int kAuthPhone = 3822;
inline constexpr int kAuthEdit = 3823;
inline constexpr int kAuthStatus = 3824;
}  // namespace ids

extern const std::array<const fx::DialogTemplate*, 3> kPageTemplates;

namespace texts {
extern const char kCaption[];
using modkit::texts::kWon;  // the unit after an amount, shared by every module
extern const char kAmountLine[];      // "%s" the amount
extern const char kPhoneLine[];       // "%s" the number
extern const char kBadPhone[];
extern const char kNoCarrier[];
extern const char kNotAgreed[];
extern const char kBadAmount[];
extern const char kServiceDown[];
extern const char kServiceRefused[];
extern const char kPhoneRefused[];
extern const char kRequestExpired[];
extern const char kWaitForCall[];
extern const char kCallCame[];
extern const char kBadAuthNumber[];
extern const char kWrongAuthNumber[];
}  // namespace texts

}  // namespace zan::phone
