// The purse file: what reads as a purse, what is a damaged card, and that
// loading never overwrites a damaged file.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "TempMachineRoot.h"
#include "modules/winscard/Purse.h"

namespace {

using zan::purse::Purse;

struct ParseCase {
    const char* name;
    const char* text;
    // nullopt when ParsePurse must refuse the text.
    std::optional<Purse> expected;
};
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

const Purse kPurse{"8201000012345678", 12000, 7, "4321"};

std::vector<ParseCase> ParseCases()
{
    // The rows show what the parser tolerates ('#' comment lines, blank lines, CR LF, spaces
    // around key and value, no newline after the last line) and where it stops: 4294967295 is the
    // largest balance accepted, and one more overflows.
    return {
        {"Plain", "id=8201000012345678\nbalance=12000\ncounter=7\npin=4321\n", kPurse},
        {"CommentsBlanksCrLfAndSpaces", "# card\r\n\r\n id = 8201000012345678 \r\nbalance=12000\r\ncounter=7\r\npin=4321",
         kPurse},
        {"LargestBalance", "id=8201000012345678\nbalance=4294967295\ncounter=0\npin=0000\n",
         Purse{"8201000012345678", 4294967295u, 0, "0000"}},
        {"BalanceOverflows", "id=8201000012345678\nbalance=4294967296\ncounter=7\npin=4321\n", std::nullopt},
        {"NegativeBalance", "id=8201000012345678\nbalance=-1\ncounter=7\npin=4321\n", std::nullopt},
        {"EmptyCounter", "id=8201000012345678\nbalance=1\ncounter=\npin=4321\n", std::nullopt},
        {"ShortId", "id=820100001234567\nbalance=1\ncounter=7\npin=4321\n", std::nullopt},
        {"LetterInPin", "id=8201000012345678\nbalance=1\ncounter=7\npin=43a1\n", std::nullopt},
        {"MissingPin", "id=8201000012345678\nbalance=1\ncounter=7\n", std::nullopt},
        {"KeyTwice", "id=8201000012345678\nbalance=1\nbalance=99999\ncounter=7\npin=4321\n", std::nullopt},
        {"UnknownKey", "id=8201000012345678\nbalance=1\ncounter=7\npin=4321\nowner=x\n", std::nullopt},
        {"LineWithoutEquals", "id=8201000012345678\nbalance=1\ncounter=7\npin=4321\ngarbage\n", std::nullopt},
        {"Empty", "", std::nullopt},
    };
}

class PurseParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PurseParse, ReadsOnlyAWellFormedPurse)
{
    // The whole optional is compared, so a refused text must give exactly nullopt and a good one
    // the exact purse.
    EXPECT_EQ(zan::purse::ParsePurse(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PurseParse, ::testing::ValuesIn(ParseCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PurseFormat, ReadsBackUnchanged)
{
    // Round trip over three purses, one of them an all-zero id with the largest counter.
    for (const Purse& purse : {kPurse, zan::purse::DemoPurse(), Purse{"0000000000000000", 0, 4294967295u, "9999"}})
        EXPECT_EQ(zan::purse::ParsePurse(zan::purse::FormatPurse(purse)), purse);
}

std::string FileText(const std::string& path)
{
    // Binary mode keeps CR bytes and a missing last newline as they are; an absent file reads as
    // "".
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PurseFile, AbsentFileBecomesTheDemoPurseReadableOnlyByItsOwner)
{
    // The root object must live through the test, since the purse path is checked to fall in its
    // windows directory.
    zantest::TempMachineRoot root;
    const std::string path = zan::purse::PurseFilePath();
    EXPECT_EQ(path, root.windows() + "/mondex-purse.ini");
    // Loading an absent file creates it: the demo purse is both returned and written.
    EXPECT_EQ(zan::purse::LoadOrCreatePurse(path), zan::purse::DemoPurse());
    EXPECT_EQ(zan::purse::ParsePurse(FileText(path)), zan::purse::DemoPurse());
    // Masking with perms::all compares only permission bits: owner read and write, nothing for
    // group or others.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(PurseFile, DamagedFileIsReportedAndLeftAsItIs)
{
    zantest::TempMachineRoot root;
    const std::string path = zan::purse::PurseFilePath();
    const std::string damaged = "id=8201000012345678\nbalance=12";  // cut short
    std::ofstream(path, std::ios::binary) << damaged;
    // A damaged file gives nullopt and is not replaced by the demo purse; the next line checks its
    // bytes are untouched.
    EXPECT_EQ(zan::purse::LoadOrCreatePurse(path), std::nullopt);
    EXPECT_EQ(FileText(path), damaged);
}

TEST(PurseFile, StoreReplacesTheWholeFileAndLeavesNothingBeside)
{
    zantest::TempMachineRoot root;
    const std::string path = zan::purse::PurseFilePath();
    // The first load creates the file, so the store that follows replaces an existing one.
    ASSERT_TRUE(zan::purse::LoadOrCreatePurse(path));
    ASSERT_TRUE(zan::purse::StorePurse(path, kPurse));
    EXPECT_EQ(zan::purse::LoadOrCreatePurse(path), kPurse);
    // Collects every name in the directory containing "purse", so a leftover temporary file beside
    // the purse would show up here.
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(root.windows()))
        if (entry.path().filename().string().find("purse") != std::string::npos)
            beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"mondex-purse.ini"});  // no staging file left
}

}  // namespace
