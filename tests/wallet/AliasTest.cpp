// Which aliases the wallet keeps, and how the alias list in "userinfo.edf"
// reads, against real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempMachineRoot.h"
#include "crypt/wallet/AliasRule.h"
#include "crypt/wallet/UserInfoFile.h"
#include "fx/Files.h"
#include "fx/Profile.h"

using namespace zan::crypt::wallet;

namespace {
// Each test gets its own temporary machine root, and file points at userinfo.edf inside it, which
// does not exist yet.
class UserInfo : public ::testing::Test {
protected:
    zantest::TempMachineRoot root;
    std::string path = root.path() + "/userinfo.edf";
    UserInfoFile file{CString(path)};

    // Every value reads "<tag>-<key>", e.g. values("home") has buyertel "home-buyertel", so a read
    // shows which save and which field it came from.
    BuyerValues values(const char* tag) const
    {
        BuyerValues v;
        for (int i = 0; i < kBuyerFieldCount; ++i)
            v[size_t(i)] = CString(tag) + "-" + kBuyerFieldKeys[size_t(i)];
        return v;
    }
    std::string read(const char* section, const char* key) const
    {
        return fx::ReadProfileString(section, key, "<none>", path.c_str()).str();
    }
    // Replaces the whole file, for cases written by hand.
    void write(const char* text) const { ASSERT_TRUE(fx::WriteFileAtomically(path.c_str(), text)); }
};
}  // namespace

TEST(AliasRule, TableOfCases)
{
    // 259 characters is the longest alias accepted, and one more is TooLong. Interior spaces, '=',
    // ';', a single '^' and a lone quote pass, while brackets, control characters, "^^", edge
    // spaces and full quoting do not.
    const std::string longest(259, 'a');
    struct Case {
        std::string alias;
        AliasProblem problem;
    } cases[] = {
        {"내 정보1", AliasProblem::None},
        {"a=b;c", AliasProblem::None},
        {"a^b", AliasProblem::None},
        {"\"half", AliasProblem::None},
        {"list", AliasProblem::None},
        {longest, AliasProblem::None},
        {"", AliasProblem::Empty},
        {longest + "a", AliasProblem::TooLong},
        {"a[b", AliasProblem::NotStorable},
        {"a]b", AliasProblem::NotStorable},
        {"[a]", AliasProblem::NotStorable},
        {"a\nb", AliasProblem::NotStorable},
        {"a\r", AliasProblem::NotStorable},
        {"a\tb", AliasProblem::NotStorable},
        {"a^^b", AliasProblem::NotStorable},
        {" a", AliasProblem::NotStorable},
        {"a ", AliasProblem::NotStorable},
        {"\"내 정보1\"", AliasProblem::NotStorable},
        {"'x'", AliasProblem::NotStorable},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckAlias(c.alias), c.problem) << c.alias;
        // The message is empty exactly when there is no problem.
        EXPECT_EQ(*AliasProblemMessage(c.problem) == 0, c.problem == AliasProblem::None);
    }
}

// An alias the rule lets through must come back byte for byte from the list
// and name its own section; several the rule refuses would not.
TEST_F(UserInfo, AcceptedAliasesReadBackAndRefusedOnesWouldNot)
{
    const char* accepted[] = {"내 정보1", "a=b", "x;y", "\"half", "a^b", "(회사)"};
    for (const char* alias : accepted) {
        ASSERT_EQ(CheckAlias(alias), AliasProblem::None);
        ASSERT_TRUE(file.SaveDetails(alias, values(alias), std::nullopt));
    }
    auto entries = file.ListEntries();
    // Entries come back in save order, one per alias.
    ASSERT_EQ(entries.size(), std::size(accepted));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i], CString(accepted[i]));
        EXPECT_EQ(file.ReadValue(entries[i], "recvaddr"), CString(accepted[i]) + "-recvaddr");
    }

    // Each refused alias is saved anyway into a separate file, to show it would not come back
    // intact.
    const char* refused[] = {"a]b", " lead", "trail ", "\"quoted\""};
    for (const char* alias : refused) {
        EXPECT_EQ(CheckAlias(alias), AliasProblem::NotStorable) << alias;
        UserInfoFile other(CString(path + ".other"));
        ASSERT_TRUE(other.SaveDetails(alias, values("v"), std::nullopt));
        CString listed = other.ListEntries().at(0);
        bool readsBack = listed == CString(alias) && other.ReadValue(listed, "buyername") == "v-buyername";
        EXPECT_FALSE(readsBack) << alias;
        // The file is deleted so the next alias is again entry 0 of a fresh list.
        fx::DeleteFile((path + ".other").c_str());
    }
}

TEST_F(UserInfo, FirstSaveListsTheAlias)
{
    // Before the first save the file is unreadable, and its count reads as 0.
    EXPECT_FALSE(file.Readable());
    EXPECT_EQ(file.Count(), 0);
    ASSERT_TRUE(file.SaveDetails("집", values("home"), std::nullopt));
    EXPECT_TRUE(file.Readable());
    EXPECT_EQ(read("LIST", "count"), "1");
    EXPECT_EQ(read("LIST", "1"), "집");
    EXPECT_EQ(read("LIST", "current"), "집");
    EXPECT_EQ(read("집", "buyertel"), "home-buyertel");
}

TEST_F(UserInfo, OverwritingTheSecondOfThreeChangesOnlyItsValuesAndCurrent)
{
    for (const char* alias : {"one", "two", "three"})
        ASSERT_TRUE(file.SaveDetails(alias, values(alias), std::nullopt));
    auto index = file.FindAlias("two");
    // Indexes are 1-based, matching the LIST keys: "two" is 2.
    ASSERT_EQ(index, 2);
    // Passing the index overwrites that entry in place, so the list order and count stay as they
    // were.
    ASSERT_TRUE(file.SaveDetails("two", values("new"), index));
    EXPECT_EQ(read("LIST", "count"), "3");
    EXPECT_EQ(read("LIST", "1"), "one");
    EXPECT_EQ(read("LIST", "2"), "two");
    EXPECT_EQ(read("LIST", "3"), "three");
    EXPECT_EQ(read("LIST", "current"), "two");
    EXPECT_EQ(read("two", "recvpost"), "new-recvpost");
    EXPECT_EQ(read("one", "recvpost"), "one-recvpost");
    EXPECT_EQ(read("three", "recvpost"), "three-recvpost");
}

TEST_F(UserInfo, FindAliasPrefersExactThenIgnoresCase)
{
    // Written by hand: an older wallet may list both spellings.
    write("[LIST]\ncount=3\n1=Home\n2=home\n3=Work\ncurrent=Work\n");
    // An exact match wins over a match that ignores case.
    EXPECT_EQ(file.FindAlias("home"), 2);
    EXPECT_EQ(file.FindAlias("Home"), 1);
    // The section [WORK] would be [Work]: the same details, so the same alias.
    EXPECT_EQ(file.FindAlias("WORK"), 3);
    EXPECT_EQ(file.FindAlias("Office"), std::nullopt);
}

TEST_F(UserInfo, ListEntriesFollowCountAndTolerateBadCounts)
{
    struct Case {
        const char* file;
        std::vector<std::string> entries;
    } cases[] = {
        {"[LIST]\ncount=3\n1=a\n3=c\n", {"a", "", "c"}},  // a gap stays a gap (the dialog skips it)
        {"[LIST]\n1=a\n", {}},                           // no count: nothing listed
        {"[LIST]\ncount=abc\n1=a\n", {}},
        {"[LIST]\ncount=-4\n1=a\n", {}},
        {"[LIST]\ncount=999999999\n1=a\n2=b\n", {"a", "b", ""}},  // no further than the section goes
        {"", {}},
    };
    // write replaces the file for each case, so no case sees another's lines.
    for (const auto& c : cases) {
        write(c.file);
        std::vector<std::string> got;
        for (const CString& e : file.ListEntries())
            got.push_back(e.str());
        EXPECT_EQ(got, c.entries) << c.file;
    }
}

TEST_F(UserInfo, NewAliasFollowsTheCountAndKeepsEveryOtherLine)
{
    write("; kept\n[LIST]\ncount=2\n1=a\n2=b\ncurrent=a\n[a]\nbuyername=x\n[other]\nk=v\n");
    ASSERT_TRUE(file.SaveDetails("c", values("c"), std::nullopt));
    EXPECT_EQ(read("LIST", "count"), "3");
    EXPECT_EQ(read("LIST", "3"), "c");
    EXPECT_EQ(read("a", "buyername"), "x");
    EXPECT_EQ(read("other", "k"), "v");
    // The comment line before [LIST] is still at the very start of the file.
    EXPECT_EQ(fx::ReadFile(path.c_str())->rfind("; kept\n", 0), 0u);
}

TEST_F(UserInfo, StoredFormKeepsLineFeedsOnOneLine)
{
    CString multi("line one\nline two\n");
    // Each line feed becomes "^^" in the stored form, and FromStoredForm reverses it exactly.
    EXPECT_EQ(ToStoredForm(multi), CString("line one^^line two^^"));
    EXPECT_EQ(FromStoredForm(ToStoredForm(multi)), multi);
    BuyerValues v = values("m");
    // Index 6 is the recvaddr field, and ReadValue returns it in its decoded form.
    v[6] = ToStoredForm(multi);
    ASSERT_TRUE(file.SaveDetails("m", v, std::nullopt));
    EXPECT_EQ(file.ReadValue("m", "recvaddr"), multi);
}

TEST_F(UserInfo, ValuesAreReadThroughTwoHundredSixtyBytes)
{
    std::string longValue(300, 'q');
    write(("[LIST]\ncount=1\n1=a\n[a]\nbuyername=" + longValue + "\n").c_str());
    // 300 stored characters read back as kWalletReadLimit - 1, one short of the limit. A key that
    // is absent reads as empty.
    EXPECT_EQ(file.ReadValue("a", "buyername").GetLength(), kWalletReadLimit - 1);
    EXPECT_EQ(file.ReadValue("a", "buyertel"), CString(""));
}

TEST_F(UserInfo, SaveLeavesNoStagedFileBehind)
{
    ASSERT_TRUE(file.SaveDetails("a", values("a"), std::nullopt));
    ASSERT_TRUE(file.WriteCurrent("a"));
    int others = 0;
    // Counts every entry besides userinfo.edf and "windows"; any other entry would be a staged
    // file left behind.
    for (const auto& entry : std::filesystem::directory_iterator(root.path()))
        others += entry.path().filename() != "userinfo.edf" && entry.path().filename() != "windows";
    EXPECT_EQ(others, 0);
}
