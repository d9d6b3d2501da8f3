#include <gtest/gtest.h>

#include "main/command/ReplyValue.h"

namespace {

TEST(GetReplyValue, FindsTheKeyAsASubstringAndCutsAtTheBar)
{
    struct Case {
        const char* reply;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"a=1|b=2", "a", "1"},
        {"a=1|b=2", "b", "2"},
        {"a=1|b=2", "c", ""},
        {"gopaymethod=X|paymethod=Y", "paymethod", "X"},  // found inside the longer key first
        {"option=1|title=Shop", "title", "Shop"},          // the last pair needs no bar
        {"url=x?y=z|next=1", "url", "x?y=z"},
        {"key|a=1", "key", ""},                            // a bar before the first "="
        {"a=1|key", "key", "key"},                         // neither: the whole tail
        {"x=1|keyonly|b=2", "keyonly", ""},
        {"", "a", ""},
        {"a=", "a", ""},
        {"A=1", "a", ""},                                  // case-sensitive
    };
    for (const Case& c : cases)
        EXPECT_EQ(zan::main::GetReplyValue(c.reply, c.key), c.value) << c.reply << " / " << c.key;
}

TEST(GetReplyValue, TailWithABarAndNoEqualsGivesTheTailUpToTheBar)
{
    EXPECT_EQ(zan::main::GetReplyValue("start|keyword|more", "keyword"), "keyword");
}

}  // namespace
