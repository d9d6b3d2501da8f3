#pragma once
// The Korean texts the kit itself shows (code page 949; KitTexts.cpp).

namespace zan::modkit::texts {

extern const char kLumpSum[];       // "일시불"
extern const char kMonthsFormat[];  // "%d개월"
extern const char kInterestFree[];  // " (무이자)"
extern const char kAmountLabel[];   // "결제 금액", the label of a page's amount
extern const char kWon[];           // "원", after an amount

}  // namespace zan::modkit::texts
