#include "crypt/wallet/PromptSplit.h"

namespace zan::crypt::wallet {

std::pair<CString, CString> SplitPrompt(const CString& prompt)
{
    // Walk whole characters: a byte from 0x81 up leads a two-byte character.
    int cut = 0;
    const int length = prompt.GetLength();
    while (cut < length && cut < kPromptFirstLineBytes) {
        int width = (static_cast<unsigned char>(prompt[cut]) >= 0x81 && cut + 1 < length) ? 2 : 1;
        if (cut + width > kPromptFirstLineBytes)
            break;
        cut += width;
    }
    return {prompt.Left(cut), prompt.Mid(cut)};
}

}  // namespace zan::crypt::wallet
