#pragma once
// The OK Cashbag module's Korean texts (code page 949; PointTexts.cpp).

namespace zan::pointmodule::texts {

extern const char kCaption[];
extern const char kCardDigits[];
extern const char kPasswordDigits[];
extern const char kNoCard[];
extern const char kPointsDigits[];
extern const char kPointsNotAll[];
extern const char kPointsTooMany[];
extern const char kPointsAll[];

}  // namespace zan::pointmodule::texts
