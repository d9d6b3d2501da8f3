#include "main/window/FirstMethod.h"

#include <string_view>

namespace zan::main {

namespace {

struct FirstPick {
    std::string_view code;
    MethodNumber number;
};

constexpr FirstPick kFirstPicks[] = {
    {"card", method::Card},
    {"account", method::Account},
    {"vcard", method::Isp},
    {"isp", method::Isp},
    {"hpp", method::MobilePhone},
    {"neti", method::Netimoney},
    {"zancard", method::Netimoney},
    {"sec", method::Securities},
    {"mdx", method::Mondex},
    {"ocbpoint", method::OcbPoint},
    {"nemo", method::Nemo},
};

}  // namespace

MethodNumber FirstMethod(const CString& forcedMethod, const CString& cyberMoneyKind)
{
    const CString forced = LowerCase(forcedMethod);
    for (const FirstPick& pick : kFirstPicks) {
        if (forced.view() != pick.code)
            continue;
        // Both cyber-money methods report "ZANcard"; the kind an earlier run
        // left behind decides which of them the code meant.
        if (pick.number == method::Netimoney && cyberMoneyKind == "40")
            return method::Securities;
        return pick.number;
    }
    return method::Card;
}

}  // namespace zan::main
