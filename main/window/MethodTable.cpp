#include "main/window/MethodTable.h"

#include <array>

namespace zanmain {

namespace {

constexpr const char* kCardCodes[] = {"card"};
constexpr const char* kIspCodes[] = {"isp", "vcard", "card"};
constexpr const char* kAccountCodes[] = {"account"};
constexpr const char* kNetimoneyCodes[] = {"zancard", "neti", "card"};
constexpr const char* kOcbPointCodes[] = {"ocbpoint"};
constexpr const char* kMondexCodes[] = {"mdx"};
constexpr const char* kSecuritiesCodes[] = {"sec"};
constexpr const char* kMobilePhoneCodes[] = {"hpp"};
constexpr const char* kNemoCodes[] = {"nemo"};

constexpr size_t kPaymentMethodCount = 9;

constexpr std::array<MethodInfo, 11> kMethods = {{
    {method::Card, 1027, kCardCodes, "card", "Card", nullptr,
     "신용카드", "신용카드 지불", true},
    {method::Isp, 1028, kIspCodes, "vcard", "VCard", nullptr,
     "ISP", "ISP(Internet Secure Payment) 지불 - 버추얼 카드", true},
    {method::Account, 1029, kAccountCodes, "account", "Account", nullptr,
     "은행계좌이체", "계좌이체 지불 - 은행 Internet Banking 이용", false},
    // Netimoney and the securities account both report "ZANcard"; the kind
    // set when their module loads tells them apart.
    {method::Netimoney, 1031, kNetimoneyCodes, "zancard", "ZANcard", "00",
     "네티머니", "네티머니 지불 - 잔카드 가능", true},
    {method::OcbPoint, 1034, kOcbPointCodes, "ocbpoint", "OCBPoint", nullptr,
     "OK캐쉬백", "OK Cashbag 포인트 지불", false},
    {method::Mondex, 1033, kMondexCodes, "mdx", "MDX", nullptr,
     "몬덱스", "몬덱스 전자화폐(IC Card) 지불", false},
    {method::Securities, 1032, kSecuritiesCodes, "sec", "ZANcard", "40",
     "증권계좌", "증권계좌 지불", true},
    {method::MobilePhone, 1030, kMobilePhoneCodes, "hpp", "HPP", nullptr,
     "핸드폰", "핸드폰을 이용한 소액 지불 수단", false},
    {method::Nemo, 1035, kNemoCodes, "nemo", "Nemo", nullptr,
     "네모", "네모 지불", false},
    {method::PointAccumulation, 1038, {}, nullptr, nullptr, nullptr,
     nullptr, "OK Cashbag 회원께 포인트를 적립해 드립니다.", true},
    {method::CipherStep, 0, {}, nullptr, nullptr, nullptr, nullptr, nullptr, true},
}};

static_assert(kMethods[kPaymentMethodCount - 1].number == method::Nemo, "the payment methods come first");

}  // namespace

std::span<const MethodInfo> PaymentMethods()
{
    return std::span(kMethods).first(kPaymentMethodCount);
}

const MethodInfo* FindMethod(MethodNumber number)
{
    for (const MethodInfo& m : kMethods)
        if (m.number == number)
            return &m;
    return nullptr;
}

const MethodInfo* FindMethodByButton(int buttonId)
{
    if (buttonId == 0)
        return nullptr;
    for (const MethodInfo& m : kMethods)
        if (m.buttonId == buttonId)
            return &m;
    return nullptr;
}

bool IsPaymentMethod(MethodNumber number)
{
    for (const MethodInfo& m : PaymentMethods())
        if (m.number == number)
            return true;
    return false;
}

CString LowerCase(const CString& text)
{
    CString lower = text;
    lower.MakeLower();
    return lower;
}

bool ContractListed(std::string_view lowerMethodList, const MethodInfo& method)
{
    return method.contractKeyword && lowerMethodList.find(method.contractKeyword) != std::string_view::npos;
}

}  // namespace zanmain
