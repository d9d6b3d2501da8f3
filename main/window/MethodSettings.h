#pragma once
// The merchant's method settings, read once per payment window from the
// merchant information reply: which methods the merchant has contracted
// (the method list), whether the window enforces that list on its buttons
// (the option flag) and the accepted-methods options the modules read.

#include <cstdint>

#include "fx/CString.h"

namespace zan::main {

inline constexpr const char* kDefaultMethodList = "Card:Vcard:Account:ZANcard:OCBPoint:HPP:MDX:SEC:NEMO";
inline constexpr const char* kDefaultAcceptOptions = "VERIFY:NOSELF";

struct MethodSettings {
    CString methodList = kDefaultMethodList;
    int32_t optionFlag = 0;
    CString optionText;
    CString acceptOptions = kDefaultAcceptOptions;
    // Only a non-empty reply is copied to MerchantInfo.acceptOptions; without
    // one the merchant record is left as it was.
    bool fromReply = false;
};

// An empty reply (none came) gives the defaults; an empty value in a reply
// gives that value's default.
MethodSettings ReadMethodSettings(const CString& reply);

}  // namespace zan::main
