#pragma once
// The Netimoney module's texts, code page 949.

namespace zan::neti::texts {

extern const char* const kCaption;
extern const char* const kCardTitle;
extern const char* const kCardNumberLabel;
extern const char* const kPasswordLabel;
extern const char* const kCardNote;
extern const char* const kAmountTitle;
extern const char* const kPricePrefix;  // followed by the amount in won
extern const char* const kPointsLabel;
extern const char* const kPointsNote;

extern const char* const kBadCardNumber;
extern const char* const kBadPassword;
extern const char* const kBadPoints;

}  // namespace zan::neti::texts
