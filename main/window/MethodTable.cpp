/*
 * Holds one constant table of eleven method entries and the lookups over it: the nine payment
 * methods that have a button come first, in button-table order, followed by the two roles, point
 * accumulation and the cipher step. Lookups walk the table linearly by method number or button id.
 * The contract test takes a list the caller has already lower-cased with LowerCase, because every
 * keyword is stored in lower case.
 */
#include "main/window/MethodTable.h"

#include <array>

#include "main/window/MethodTexts.h"

namespace zan::main {

namespace {

constexpr const char* kCardCodes[] = {"card"};
// "card" is also a forced code of the ISP and Netimoney entries, so a forced "card" matches three
// methods, and table order decides which one a first-match search meets.
constexpr const char* kIspCodes[] = {"isp", "vcard", "card"};
constexpr const char* kAccountCodes[] = {"account"};
constexpr const char* kNetimoneyCodes[] = {"zancard", "neti", "card"};
constexpr const char* kOcbPointCodes[] = {"ocbpoint"};
constexpr const char* kMondexCodes[] = {"mdx"};
constexpr const char* kSecuritiesCodes[] = {"sec"};
constexpr const char* kMobilePhoneCodes[] = {"hpp"};
constexpr const char* kNemoCodes[] = {"nemo"};

// PaymentMethods returns exactly this many leading entries, so the roles are never reported as
// payment methods.
constexpr size_t kPaymentMethodCount = 9;

constexpr std::array<MethodInfo, 11> kMethods = {{
    {method::Card, 1027, kCardCodes, "card", "Card", nullptr,
     texts::kCard.displayName, texts::kCard.tooltip, true},
    {method::Isp, 1028, kIspCodes, "vcard", "VCard", nullptr,
     texts::kIsp.displayName, texts::kIsp.tooltip, true},
    {method::Account, 1029, kAccountCodes, "account", "Account", nullptr,
     texts::kAccount.displayName, texts::kAccount.tooltip, false},
    // Netimoney and the securities account both report "ZANcard"; the kind
    // set when their module loads tells them apart.
    {method::Netimoney, 1031, kNetimoneyCodes, "zancard", "ZANcard", "00",
     texts::kNetimoney.displayName, texts::kNetimoney.tooltip, true},
    {method::OcbPoint, 1034, kOcbPointCodes, "ocbpoint", "OCBPoint", nullptr,
     texts::kOcbPoint.displayName, texts::kOcbPoint.tooltip, false},
    {method::Mondex, 1033, kMondexCodes, "mdx", "MDX", nullptr,
     texts::kMondex.displayName, texts::kMondex.tooltip, false},
    {method::Securities, 1032, kSecuritiesCodes, "sec", "ZANcard", "40",
     texts::kSecurities.displayName, texts::kSecurities.tooltip, true},
    {method::MobilePhone, 1030, kMobilePhoneCodes, "hpp", "HPP", nullptr,
     texts::kMobilePhone.displayName, texts::kMobilePhone.tooltip, false},
    {method::Nemo, 1035, kNemoCodes, "nemo", "Nemo", nullptr,
     texts::kNemo.displayName, texts::kNemo.tooltip, false},
    {method::PointAccumulation, 1038, {}, nullptr, nullptr, nullptr,
     texts::kPointAccumulation.displayName, texts::kPointAccumulation.tooltip, true},
    {method::CipherStep, 0, {}, nullptr, nullptr, nullptr, nullptr, nullptr, true},
}};

// Inserting an entry ahead of Nemo fails the build here rather than silently shifting which
// entries PaymentMethods returns.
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
    // The cipher step's buttonId is 0, so without this check a lookup for 0 would return it.
    if (buttonId == 0)
        return nullptr;
    for (const MethodInfo& m : kMethods)
        if (m.buttonId == buttonId)
            return &m;
    return nullptr;
}

bool IsPaymentMethod(MethodNumber number)
{
    // Only the first nine entries are searched, so PointAccumulation and CipherStep give false
    // here even though FindMethod finds them.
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
    // The roles have no keyword and always give false. Because this is a substring search, a list
    // reading "zancard" also admits Card.
    return method.contractKeyword && lowerMethodList.find(method.contractKeyword) != std::string_view::npos;
}

}  // namespace zan::main
