#include "crypt/wallet/AliasRule.h"

namespace zan::wallet {

AliasProblem CheckAlias(std::string_view alias)
{
    if (alias.empty())
        return AliasProblem::Empty;
    if (alias.size() > size_t(kWalletReadLimit - 1))
        return AliasProblem::TooLong;
    for (char c : alias) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '[' || c == ']')
            return AliasProblem::NotStorable;
    }
    if (alias.find("^^") != std::string_view::npos || alias.front() == ' ' || alias.back() == ' ')
        return AliasProblem::NotStorable;
    if (alias.size() >= 2 && (alias.front() == '"' || alias.front() == '\'') && alias.back() == alias.front())
        return AliasProblem::NotStorable;
    return AliasProblem::None;
}

const char* AliasProblemMessage(AliasProblem problem)
{
    switch (problem) {
    case AliasProblem::Empty:
        return "\"대표이름(Alias)\"을 입력하시기 바랍니다.";
    case AliasProblem::TooLong:
        return "대표이름(Alias)이 너무 깁니다.\n\n259바이트(한글 129자) 이내로 입력하시기 바랍니다.";
    case AliasProblem::NotStorable:
        return "대표이름(Alias)에는 [ ] 기호, ^^, 줄바꿈을 쓸 수 없고\n앞뒤에 공백이나 감싸는 따옴표를 둘 수 없습니다.\n\n"
               "다른 이름을 입력하시기 바랍니다.";
    case AliasProblem::None:
        break;
    }
    return "";
}

}  // namespace zan::wallet
