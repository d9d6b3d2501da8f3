#pragma once
// The ISP module's Korean texts (code page 949; IspTexts.cpp).

#include <span>

namespace zan::ispmodule {

struct IspCompany {
    const char* code;  // the card code the ISP service and the payment take
    const char* name;
};

namespace texts {

extern const char kCaption[];
extern const char kChooseCompany[];
extern const char kEnterPassword[];
extern const char kWrongPassword[];
extern const char kRefused[];
extern const char kServiceDown[];     // on the page
extern const char kNoSessionKey[];

std::span<const IspCompany> IspCompanies();

}  // namespace texts
}  // namespace zan::ispmodule
