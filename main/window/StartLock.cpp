/*
 * Maps the forced method name to the method the window starts on. The name is compared in lower
 * case, so "Card" and "CARD" both match "card". Option flag 1 also lists every other payment
 * method's button as disabled.
 */
#include "main/window/StartLock.h"

#include <string_view>

namespace zan::main {

namespace {

struct LockingCode {
    std::string_view code;
    MethodNumber number;
};

// "sec" and "mdx" are not among them: they start on the card method and
// lock nothing.
constexpr LockingCode kLockingCodes[] = {
    {"card", method::Card},
    {"vcard", method::Isp},
    {"isp", method::Isp},
    {"account", method::Account},
    {"neti", method::Netimoney},
    {"zancard", method::Netimoney},
    {"ocbpoint", method::OcbPoint},
    {"hpp", method::MobilePhone},
    {"nemo", method::Nemo},
};

}  // namespace

StartLock StartLockFor(const CString& forcedMethod, int32_t optionFlag)
{
    const CString forced = LowerCase(forcedMethod);
    StartLock lock;
    const LockingCode* match = nullptr;
    // The table's codes are distinct, so at most one entry matches. An empty or unknown name keeps
    // the card start and disables nothing.
    for (const LockingCode& c : kLockingCodes)
        if (forced.view() == c.code)
            match = &c;
    if (!match)
        return lock;
    lock.startMethod = match->number;
    // Only flag 1 locks. Each method from PaymentMethods() other than the start method is pushed
    // with false.
    if (optionFlag == 1)
        for (const MethodInfo& m : PaymentMethods())
            if (m.number != lock.startMethod)
                lock.disabled.push_back({m.number, false});
    return lock;
}

}  // namespace zan::main
