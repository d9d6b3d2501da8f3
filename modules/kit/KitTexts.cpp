/*
 * Defines the kit's Korean texts as CP949 bytes for the declarations in KitTexts.h.
 */
#include "modules/kit/KitTexts.h"

// One syllable must take two bytes plus the NUL; a UTF-8 source would give four and fail here.
static_assert(sizeof("가") == 3, "the module kit's texts are code page 949");

namespace zan::modkit::texts {

const char kLumpSum[] = "일시불";
const char kMonthsFormat[] = "%d개월";
const char kInterestFree[] = " (무이자)";
const char kAmountLabel[] = "결제 금액";
const char kWon[] = "원";

}  // namespace zan::modkit::texts
