/*
 * Decides whether a method button press is taken, and which steps the window then performs. The
 * checks run in order: busy or unknown method, then multiple-payment permission, then the forced
 * method, then the merchant's contract list. Any failing check returns a refused answer at once
 * with its message and steps, so later checks never run. A press that passes may still carry a
 * RefreshLook step.
 */
#include "main/window/MethodGate.h"

#include <string_view>

#include "main/window/MethodTexts.h"

namespace zan::main {

namespace {

using texts::kChargingPageRefusal;
using texts::kForcedMethodCaption;
using texts::kForcedMethodRefusal;
using texts::Refusals;

const Refusals* findRefusals(MethodNumber number)
{
    for (const Refusals& r : texts::kRefusals)
        if (r.number == number)
            return &r;
    return nullptr;
}

bool acceptsCode(const MethodInfo& method, std::string_view code)
{
    for (const char* accepted : method.forcedCodes)
        if (code == std::string_view(accepted))
            return true;
    return false;
}

// Steps gathered earlier stay first. After a forced-method pass on a method other than the start
// one, a contract refusal yields RefreshLook, RefreshLook, ShowMessage.
GateAnswer refuse(GateAnswer answer, GateMessage message, std::initializer_list<GateStep> steps)
{
    answer.outcome = GateOutcome::Refused;
    answer.steps.insert(answer.steps.end(), steps);
    answer.message = std::move(message);
    return answer;
}

}  // namespace

// Answers the display name of the first method that accepts the code, or an empty text when none
// does.
const char* ForcedMethodName(const CString& lowerForcedCode)
{
    for (const MethodInfo& m : PaymentMethods())
        if (acceptsCode(m, lowerForcedCode.view()))
            return m.displayName;
    return "";
}

GateAnswer MethodGate(MethodNumber number, const GateFacts& facts)
{
    GateAnswer answer;
    const MethodInfo* method = FindMethod(number);
    const Refusals* refusals = findRefusals(number);
    // The roles 8 and 9 and unknown numbers have no button to activate:
    // nothing to test, nothing to switch to.
    if (facts.busy || !method || !refusals) {
        answer.outcome = GateOutcome::Ignored;
        return answer;
    }

    if (facts.loopPay && !method->multiplePaymentAllowed)
        return refuse(std::move(answer), {refusals->multiplePayment}, {GateStep::ShowMessage});

    // The forced code is lowered before it is compared with each method's accepted codes, and an
    // empty code skips this whole check.
    const CString forced = LowerCase(facts.forcedMethod);
    if (!forced.IsEmpty()) {
        if (!acceptsCode(*method, forced.view())) {
            GateMessage box;
            box.text.Format(kForcedMethodRefusal, ForcedMethodName(forced));
            box.caption = kForcedMethodCaption;
            box.style = fx::MB_OK | fx::MB_ICONINFORMATION;
            box.ownedByWindow = true;
            return refuse(std::move(answer), std::move(box), {GateStep::ShowMessage, GateStep::RefreshLook});
        }
        if (number != facts.startMethod)
            answer.steps.push_back(GateStep::RefreshLook);
    }

    if (!ContractListed(LowerCase(facts.methodList).view(), *method)) {
        // The charging-page text replaces the usual contract refusal only for Netimoney, and only
        // when the lowered accept text holds "neticharge", so "NetiCharge" counts as well.
        const bool chargingPage = number == method::Netimoney &&
            LowerCase(facts.acceptText).view().find("neticharge") != std::string_view::npos;
        return refuse(std::move(answer), {chargingPage ? kChargingPageRefusal : refusals->contract},
                      {GateStep::RefreshLook, GateStep::ShowMessage});
    }
    return answer;
}

}  // namespace zan::main
