// The Mondex module's amounts and the texts it shows.

#include <gtest/gtest.h>

#include "MondexRules.h"
#include "MondexTexts.h"

namespace {

using namespace zan::mondex;

// Amount must fit in 32 bits: 4294967295 passes and 4294967296 fails. Zero, an empty text, a comma
// and a sign all give nullopt.
TEST(MondexRules, AmountsThePurseCanPay)
{
    const std::pair<const char*, std::optional<uint32_t>> cases[] = {
        {"15000", 15000u}, {"1", 1u}, {"4294967295", 4294967295u}, {"0", std::nullopt}, {"4294967296", std::nullopt},
        {"", std::nullopt}, {"1,000", std::nullopt}, {"-5", std::nullopt}, {"12345678901", std::nullopt},
    };
    for (const auto& [price, amount] : cases)
        EXPECT_EQ(Amount(price), amount) << price;
}

// FormatWon groups digits by thousands with commas. FormatPurseId splits a 16-digit id into four
// dashed groups of four.
TEST(MondexRules, ShownTexts)
{
    const std::string won = texts::kWon;
    EXPECT_EQ(FormatWon(0), "0" + won);
    EXPECT_EQ(FormatWon(999), "999" + won);
    EXPECT_EQ(FormatWon(50000), "50,000" + won);
    EXPECT_EQ(FormatWon(4294967295u), "4,294,967,295" + won);
    EXPECT_EQ(FormatPurseId("8201000012345678"), "8201-0000-1234-5678");
}

}  // namespace
