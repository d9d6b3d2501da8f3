#pragma once
// The card module's Korean texts (code page 949; CardTexts.cpp).

#include <span>

namespace zan::cardmodule {

struct CardCompany {
    const char* code;  // the two-digit card code of the payment
    const char* name;
};

namespace texts {

extern const char kCaption[];
extern const char kCombinedNote[];
extern const char kChooseCompany[];
extern const char kNumberDigits[];
extern const char kNumberCheck[];
extern const char kExpiryFormat[];
extern const char kExpiryPast[];
extern const char kChooseInstalment[];

// The card companies offered, in the order of the list.
std::span<const CardCompany> CardCompanies();

}  // namespace texts
}  // namespace zan::cardmodule
