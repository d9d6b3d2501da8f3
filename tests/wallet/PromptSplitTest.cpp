#include <gtest/gtest.h>

#include "crypt/wallet/PromptSplit.h"

using zan::crypt::wallet::SplitPrompt;

TEST(PromptSplit, SplitsAfterTwentyTwoBytesOnCharacterBoundaries)
{
    struct Case {
        const char* prompt;
        const char* first;
        const char* second;
    } cases[] = {
        // The renewal prompt: 22 bytes end right after the four blanks.
        {"님의 새로 사용하실    Wallet Password를 입력하시기 바랍니다.", "님의 새로 사용하실    ",
         "Wallet Password를 입력하시기 바랍니다."},
        {"", "", ""},
        {"short", "short", ""},
        {"abcdefghijklmnopqrstuv", "abcdefghijklmnopqrstuv", ""},
        {"abcdefghijklmnopqrstuvw", "abcdefghijklmnopqrstuv", "w"},
        // The 22nd byte would be the first half of "한": it moves down whole.
        {"abcdefghijklmnopqrstu한글", "abcdefghijklmnopqrstu", "한글"},
        {"가나다라마바사아자차카타", "가나다라마바사아자차카", "타"},
    };
    for (const auto& c : cases) {
        auto [first, second] = SplitPrompt(c.prompt);
        EXPECT_EQ(first, CString(c.first)) << c.prompt;
        EXPECT_EQ(second, CString(c.second)) << c.prompt;
    }
}
