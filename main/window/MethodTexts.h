#pragma once
// What the payment window says about its methods: their names and tooltips,
// and the texts of the refusals. Code page 949 at run time: included only by
// files compiled as code page 949.

#include "main/window/MethodTable.h"

#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace zan::main::texts {

struct MethodWords {
    const char* displayName;
    const char* tooltip;
};

inline constexpr MethodWords kCard{"신용카드", "신용카드 지불"};
inline constexpr MethodWords kIsp{"ISP", "ISP(Internet Secure Payment) 지불 - 버추얼 카드"};
inline constexpr MethodWords kAccount{"은행계좌이체", "계좌이체 지불 - 은행 Internet Banking 이용"};
inline constexpr MethodWords kNetimoney{"네티머니", "네티머니 지불 - 잔카드 가능"};
inline constexpr MethodWords kOcbPoint{"OK캐쉬백", "OK Cashbag 포인트 지불"};
inline constexpr MethodWords kMondex{"몬덱스", "몬덱스 전자화폐(IC Card) 지불"};
inline constexpr MethodWords kSecurities{"증권계좌", "증권계좌 지불"};
inline constexpr MethodWords kMobilePhone{"핸드폰", "핸드폰을 이용한 소액 지불 수단"};
inline constexpr MethodWords kNemo{"네모", "네모 지불"};
inline constexpr MethodWords kPointAccumulation{nullptr, "OK Cashbag 회원께 포인트를 적립해 드립니다."};

struct Refusals {
    MethodNumber number;
    const char* multiplePayment;  // nullptr: the method allows a multiple payment
    const char* contract;
};

// The contract refusals end with one blank after the full stop.
inline constexpr Refusals kRefusals[] = {
    {method::Card, nullptr, "죄송합니다. 선택하신 [신용카드] 지불은 이용계약이 되어 있지 않습니다. "},
    {method::Isp, nullptr, "죄송합니다. 선택하신 [ISP] 지불은 이용계약이 되어 있지 않습니다. "},
    {method::Account, "계좌이체 지불은 여러건 지불을 지원하지 않습니다.",
     "죄송합니다. 선택하신 [은행계좌이체] 지불은 이용계약이 되어 있지 않습니다. "},
    {method::Netimoney, nullptr, "죄송합니다. 선택하신 [네티머니] 지불은 이용계약이 되어 있지 않습니다. "},
    {method::OcbPoint, "OK Cashbag 지불은 여러건 지불을 지원하지 않습니다.",
     "죄송합니다. 선택하신 [OK캐쉬백] 지불은 이용계약이 되어 있지 않습니다. "},
    {method::Mondex, "전자화폐 지불은 여러건 지불을 지원하지 않습니다.",
     "죄송합니다. 선택하신 [몬덱스] 지불은 이용계약이 되어 있지 않습니다. "},
    {method::Securities, nullptr, "죄송합니다. 선택하신 [증권계좌] 지불은 이용계약이 되어 있지 않습니다. "},
    {method::MobilePhone, "핸드폰 지불은 여러건 지불을 지원하지 않습니다.",
     "죄송합니다. 선택하신 [핸드폰] 지불은 이용계약이 되어 있지 않습니다. "},
    {method::Nemo, "네모 지불은 여러건 지불을 지원하지 않습니다.",
     "죄송합니다. 선택하신 [네모] 지불은 이용계약이 되어 있지 않습니다. "},
};

// On a Netimoney charging page the Netimoney entry was pruned from the list;
// its refusal says why instead of naming a missing contract.
inline constexpr char kChargingPageRefusal[] =
    "죄송합니다. [네티머니] 충전페이지에서는 [네티머니]를 사용하실 수 없습니다. ";
inline constexpr char kForcedMethodRefusal[] =
    "죄송합니다. 고객님께서는 [%s]결제 중입니다. 다른 지불수단으로 이동하실 수 없습니다.";
// Caption of the box that refuses a method the forced method excludes.
inline constexpr char kForcedMethodCaption[] = "잔벨 플러그인 128";

}  // namespace zan::main::texts
