/*
 * Checks an alias in a fixed order: empty, too long, then any forbidden byte, then "^^", blanks at
 * either end and enclosing quotes, returning the first problem it finds.
 */
#include "crypt/wallet/AliasRule.h"

#include "crypt/wallet/WalletTexts.h"

namespace zan::crypt::wallet {

AliasProblem CheckAlias(std::string_view alias)
{
    if (alias.empty())
        return AliasProblem::Empty;
    // The limit is 259 bytes, because the read limit of 260 counts the NUL. Length is counted in
    // bytes, so a name of 130 double-byte characters (260 bytes) already fails.
    if (alias.size() > size_t(kWalletReadLimit - 1))
        return AliasProblem::TooLong;
    for (char c : alias) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '[' || c == ']')
            return AliasProblem::NotStorable;
    }
    if (alias.find("^^") != std::string_view::npos || alias.front() == ' ' || alias.back() == ' ')
        return AliasProblem::NotStorable;
    // The check needs at least two bytes, so a lone quote passes while "'x'" fails.
    if (alias.size() >= 2 && (alias.front() == '"' || alias.front() == '\'') && alias.back() == alias.front())
        return AliasProblem::NotStorable;
    return AliasProblem::None;
}

const char* AliasProblemMessage(AliasProblem problem)
{
    switch (problem) {
    case AliasProblem::Empty:
        return texts::kAliasEmpty;
    case AliasProblem::TooLong:
        return texts::kAliasTooLong;
    case AliasProblem::NotStorable:
        return texts::kAliasNotStorable;
    case AliasProblem::None:
        break;
    }
    // None, or any value outside the enum, gives an empty message.
    return "";
}

}  // namespace zan::crypt::wallet
