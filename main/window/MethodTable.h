#pragma once
// The payment methods of the payment window and the two module roles that
// share their numbering: what names each method in requests, replies and
// results, and how the window presents it.
//
// The table itself lives in MethodTable.cpp: its Korean texts are code page
// 949 bytes, and keeping them in one translation unit built that way means a
// window file compiled with UTF-8 literals (for the toolkit) still reads the
// system's own bytes.

#include <cstdint>
#include <span>
#include <string_view>

#include "fx/CString.h"
#include "zan/Protocol.h"

namespace zan::main {

using zan::MethodNumber;
namespace method = zan::method;

struct MethodInfo {
    MethodNumber number;
    int buttonId;                            // 0: no button
    std::span<const char* const> forcedCodes;  // lower-case codes a forced method may name
    const char* contractKeyword;             // searched in the merchant's method list; nullptr for roles
    const char* payMethod;                   // "paymethod" written on selection; nullptr leaves it unchanged
    const char* cyberMoneyKind;              // PaySession.cyberMoneyKind set on load; nullptr: not set
    const char* displayName;                 // nullptr for roles
    const char* tooltip;                     // nullptr when there is no button
    bool multiplePaymentAllowed;             // roles are never asked
};

// The nine payment methods with a button, in the order of the method table.
std::span<const MethodInfo> PaymentMethods();

// A payment method or one of the roles 8 and 9; nullptr for any other number.
const MethodInfo* FindMethod(MethodNumber number);
const MethodInfo* FindMethodByButton(int buttonId);
bool IsPaymentMethod(MethodNumber number);

// The rules compare codes and lists in lower case, ASCII letters only, the
// way the texts fold themselves.
CString LowerCase(const CString& text);

// Whether a method's contract keyword occurs anywhere in a method list that
// is already lower case. A plain substring search: "vcard" in the list also
// admits "card".
bool ContractListed(std::string_view lowerMethodList, const MethodInfo& method);

// A change of one method button's enabled state.
struct ButtonState {
    MethodNumber method;
    bool enabled;
    friend bool operator==(const ButtonState&, const ButtonState&) = default;
};

}  // namespace zan::main
