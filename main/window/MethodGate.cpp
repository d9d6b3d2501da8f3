#include "main/window/MethodGate.h"

#include <string_view>

namespace zanmain {

namespace {

struct Refusals {
    MethodNumber number;
    const char* multiplePayment;  // nullptr: the method allows a multiple payment
    const char* contract;
};

// The contract refusals end with one blank after the full stop.
constexpr Refusals kRefusals[] = {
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
constexpr const char* kChargingPageRefusal =
    "죄송합니다. [네티머니] 충전페이지에서는 [네티머니]를 사용하실 수 없습니다. ";
constexpr const char* kForcedMethodRefusal =
    "죄송합니다. 고객님께서는 [%s]결제 중입니다. 다른 지불수단으로 이동하실 수 없습니다.";

const Refusals* FindRefusals(MethodNumber number)
{
    for (const Refusals& r : kRefusals)
        if (r.number == number)
            return &r;
    return nullptr;
}

bool AcceptsCode(const MethodInfo& method, std::string_view code)
{
    for (const char* accepted : method.forcedCodes)
        if (code == std::string_view(accepted))
            return true;
    return false;
}

GateAnswer Refuse(GateAnswer answer, GateMessage message, std::initializer_list<GateStep> steps)
{
    answer.outcome = GateOutcome::Refused;
    answer.steps.insert(answer.steps.end(), steps);
    answer.message = std::move(message);
    return answer;
}

}  // namespace

const char* ForcedMethodName(const CString& lowerForcedCode)
{
    for (const MethodInfo& m : PaymentMethods())
        if (AcceptsCode(m, lowerForcedCode.view()))
            return m.displayName;
    return "";
}

GateAnswer MethodGate(MethodNumber number, const GateFacts& facts)
{
    GateAnswer answer;
    const MethodInfo* method = FindMethod(number);
    const Refusals* refusals = FindRefusals(number);
    // The roles 8 and 9 and unknown numbers have no button to activate:
    // nothing to test, nothing to switch to.
    if (facts.busy || !method || !refusals) {
        answer.outcome = GateOutcome::Ignored;
        return answer;
    }

    if (facts.loopPay && !method->multiplePaymentAllowed)
        return Refuse(std::move(answer), {refusals->multiplePayment}, {GateStep::ShowMessage});

    const CString forced = LowerCase(facts.forcedMethod);
    if (!forced.IsEmpty()) {
        if (!AcceptsCode(*method, forced.view())) {
            GateMessage box;
            box.text.Format(kForcedMethodRefusal, ForcedMethodName(forced));
            box.caption = kForcedMethodCaption;
            box.style = fx::MB_OK | fx::MB_ICONINFORMATION;
            box.ownedByWindow = true;
            return Refuse(std::move(answer), std::move(box), {GateStep::ShowMessage, GateStep::RefreshLook});
        }
        if (number != facts.startMethod)
            answer.steps.push_back(GateStep::RefreshLook);
    }

    if (!ContractListed(LowerCase(facts.methodList).view(), *method)) {
        const bool chargingPage = number == method::Netimoney &&
            LowerCase(facts.acceptText).view().find("neticharge") != std::string_view::npos;
        return Refuse(std::move(answer), {chargingPage ? kChargingPageRefusal : refusals->contract},
                      {GateStep::RefreshLook, GateStep::ShowMessage});
    }
    return answer;
}

}  // namespace zanmain
