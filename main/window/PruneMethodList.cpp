#include "main/window/PruneMethodList.h"

#include <string_view>

#include "main/window/MethodTable.h"

namespace zan::main {

namespace {

constexpr std::string_view kChargingMark = "neticharge";
constexpr std::string_view kNetimoneyEntry = "ZANcard";

// A byte that can only separate entries: ASCII, neither letter nor digit.
bool isSeparator(char c)
{
    const auto b = static_cast<unsigned char>(c);
    const bool letterOrDigit = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
    return b < 0x80 && !letterOrDigit;
}

}  // namespace

CString PruneMethodList(const CString& methodList, const CString& acceptText)
{
    if (LowerCase(acceptText).view().find(kChargingMark) == std::string_view::npos)
        return methodList;
    const std::string_view list = methodList.view();
    const size_t at = list.find(kNetimoneyEntry);
    if (at == std::string_view::npos)
        return methodList;
    size_t end = at + kNetimoneyEntry.size();
    // The entry goes with the separator after it. Anything else there is
    // no separator but the start of the next method's name (a list written
    // without separators), and that method must stay contracted.
    if (end < list.size() && isSeparator(list[end]))
        ++end;
    CString pruned(list.substr(0, at));
    pruned += CString(list.substr(end));
    return pruned;
}

}  // namespace zan::main
