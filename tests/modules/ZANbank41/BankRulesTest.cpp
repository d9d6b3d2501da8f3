// The account transfer's rules as tables: the merchant's bank list, the
// checks of each page, the service's refusals, what is shown of the reply,
// and the transfer signature against values computed elsewhere.
#include <gtest/gtest.h>

#include "modules/ZANbank41/BankRules.h"
#include "modules/ZANbank41/TransferSign.h"

namespace zantest {
namespace {

using namespace zan::bank;

TEST(BankRules, BankListEntriesAreNameSeparatorCode)
{
    // A list is split on ':' into entries. Each entry is a name, a separator (',' or '-') and a
    // code of exactly two digits, and entries that do not fit are dropped without an error.
    const struct {
        const char* list;
        std::vector<std::pair<std::string, std::string>> banks;
    } cases[] = {
        {"국민은행,04:신한은행,88", {{"국민은행", "04"}, {"신한은행", "88"}}},
        {"Alpha Bank-04", {{"Alpha Bank", "04"}}},
        {"", {}},
        {":::", {}},
        {"국민은행04:,88:A,8X:B,123", {}},              // no separator, no name, a letter, three digits
        {"A,04:B,04:C,20", {{"A", "04"}, {"C", "20"}}},  // a code given twice keeps its first name
        {"Alpha,04:broken", {{"Alpha", "04"}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> got;
        for (const Bank& b : ParseBankList(c.list))
            got.emplace_back(b.name, b.code);
        EXPECT_EQ(got, c.banks) << c.list;
    }
    // The list offered without one from the merchant includes bank 39 and reads as a list.
    ASSERT_GE(DefaultBanks().size(), 5u);
    EXPECT_TRUE(std::any_of(DefaultBanks().begin(), DefaultBanks().end(), [](const Bank& b) { return b.code == "39"; }));
}

TEST(BankRules, AccountPage)
{
    // A bank index of -1 stands for no bank chosen. The account must be 10 to 14 digits once
    // compacted, and the password exactly four digits.
    const struct {
        int bank;
        const char* typed;
        const char* password;
        AccountVerdict verdict;
    } cases[] = {
        {0, "1234567890", "1234", AccountVerdict::Accepted},
        {3, "123-4567-890 12", "0000", AccountVerdict::Accepted},  // 12 digits between hyphens and blanks
        {-1, "1234567890", "1234", AccountVerdict::NoBank},
        {0, "123456789", "1234", AccountVerdict::BadAccount},
        {0, "123456789012345", "1234", AccountVerdict::BadAccount},
        {0, "12345a7890", "1234", AccountVerdict::BadAccount},
        {0, "", "1234", AccountVerdict::BadAccount},
        {0, "1234567890", "123", AccountVerdict::BadPassword},
        {0, "1234567890", "12345", AccountVerdict::BadPassword},
        {0, "1234567890", "12a4", AccountVerdict::BadPassword},
    };
    // Compacting runs before the check, so "123-4567-890 12" is checked as 123456789012, which has
    // 12 digits and is accepted.
    for (const auto& c : cases)
        EXPECT_EQ(CheckAccountPage(c.bank, CompactAccount(c.typed), c.password), c.verdict) << c.typed << " " << c.password;
    EXPECT_EQ(CompactAccount(" 12-34 "), "1234");
}

TEST(BankRules, InternetBankingPage)
{
    // An id is 4 to 16 characters, starts with a letter and holds only ASCII letters and digits,
    // which is why "1buyer", "buy_er" and hangul fail. A password is 4 to 16 characters; symbols
    // pass, but a blank or hangul does not.
    const struct {
        const char* id;
        const char* password;
        BankingIdVerdict verdict;
    } cases[] = {
        {"buyer01", "pc-pass1", BankingIdVerdict::Accepted},
        {"abcd", "!#$%", BankingIdVerdict::Accepted},
        {"a234567890123456", "1234567890123456", BankingIdVerdict::Accepted},
        {"abc", "pass", BankingIdVerdict::BadId},
        {"a2345678901234567", "pass", BankingIdVerdict::BadId},
        {"1buyer", "pass", BankingIdVerdict::BadId},
        {"buy_er", "pass", BankingIdVerdict::BadId},
        {"구매자01", "pass", BankingIdVerdict::BadId},
        {"buyer01", "abc", BankingIdVerdict::BadPassword},
        {"buyer01", "pass word", BankingIdVerdict::BadPassword},
        {"buyer01", "12345678901234567", BankingIdVerdict::BadPassword},
        {"buyer01", "비밀번호", BankingIdVerdict::BadPassword},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckBankingIdPage(c.id, c.password), c.verdict) << c.id << " " << c.password;
}

TEST(BankRules, ConfirmationSecrets)
{
    // A transfer password is 4 to 8 digits, and a finger code is exactly 6 digits. "123456"
    // therefore passes both checks, while a blank or a letter fails both.
    const struct {
        const char* text;
        bool transferPassword, fingerCode;
    } cases[] = {
        {"1234", true, false},  {"12345678", true, false}, {"123456", true, true},
        {"123", false, false},  {"123456789", false, false}, {"12 456", false, false},
        {"", false, false},     {"abcdef", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TransferPasswordValid(c.text), c.transferPassword) << c.text;
        EXPECT_EQ(FingerCodeValid(c.text), c.fingerCode) << c.text;
    }
}

TEST(BankRules, ServiceRefusals)
{
    // Only 3001 and 3002 have their own refusals. 3003, 9999 and an empty code all become Other.
    EXPECT_EQ(ReadCheckRefusal("3001"), CheckRefusal::WrongPassword);
    EXPECT_EQ(ReadCheckRefusal("3002"), CheckRefusal::NoSuchAccount);
    EXPECT_EQ(ReadCheckRefusal("3003"), CheckRefusal::Other);
    EXPECT_EQ(ReadCheckRefusal("9999"), CheckRefusal::Other);
    EXPECT_EQ(ReadCheckRefusal(""), CheckRefusal::Other);
}

TEST(BankRules, HolderNameFromTheReplyIsMadeSafe)
{
    const std::string forty(40, 'a');
    // The name is shown on the page, so line breaks, '=', '&', DEL and control bytes are removed.
    // It is cut to 40 bytes, and a character that would be split by the cut, or a lead byte left
    // without its trail, is dropped whole.
    const struct {
        std::string reply;
        std::string shown;
    } cases[] = {
        {"홍길동", "홍길동"},
        {"Kim\r\nresult=0000", "Kimresult0000"},          // no line break, no "="
        {"a&b\x7f\x01" "c", "abc"},
        {forty + "b", forty},                              // at most 40 bytes
        {std::string(39, 'a') + "홍", std::string(39, 'a')},  // never half a character
        {"홍\xb1", "홍"},                                   // a lead byte without its trail
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeHolderName(c.reply), c.shown) << c.reply;
}

TEST(BankRules, ShownFormats)
{
    // All but the last five digits become X, followed by a hyphen and the last five. A five-digit
    // account therefore gives no X and starts with the hyphen.
    EXPECT_EQ(MaskedAccount("1234567890"), "XXXXX-67890");
    EXPECT_EQ(MaskedAccount("12345678901234"), "XXXXXXXXX-01234");
    EXPECT_EQ(MaskedAccount("12345"), "-12345");
    // Commas are put every three digits from the right. Text that is not all digits, such as
    // "12a4", and the empty string come back unchanged.
    EXPECT_EQ(GroupedPrice("1234567"), "1,234,567");
    EXPECT_EQ(GroupedPrice("100"), "100");
    EXPECT_EQ(GroupedPrice("1000"), "1,000");
    EXPECT_EQ(GroupedPrice("12a4"), "12a4");
    EXPECT_EQ(GroupedPrice(""), "");
}

TEST(TransferSign, HmacSha256OfTheStatementKeyedWithTheSecret)
{
    // The statement joins mid, price, bankcode, account and pcid in this fixed order with no
    // escaping, and an empty price stays as "price=". The signature is the lowercase hex
    // HMAC-SHA256 of that statement, keyed with the typed secret.
    const struct {
        TransferDetails details;
        const char* key;
        const char* statement;
        const char* signature;  // computed with another HMAC implementation
    } cases[] = {
        {{"shop01", "1000", "04", "1234567890", "buyer01"}, "5678",
         "mid=shop01&price=1000&bankcode=04&account=1234567890&pcid=buyer01",
         "5141417f43c9f5b892f0473f7b2f5d4a63c32847204ea2f776217e88a8e51da1"},
        {{"m", "", "39", "12345678901234", "ab12"}, "246810",
         "mid=m&price=&bankcode=39&account=12345678901234&pcid=ab12",
         "19e01bf23a2214494f1e884a088187a58acef1f94b974471fe57df8e2beca747"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TransferStatement(c.details), c.statement);
        EXPECT_EQ(TransferSignature(c.details, c.key), c.signature);
    }
    // Any change of the details or the key changes the signature.
    const TransferDetails base{"shop01", "1000", "04", "1234567890", "buyer01"};
    const TransferDetails otherPrice{"shop01", "1001", "04", "1234567890", "buyer01"};
    EXPECT_NE(TransferSignature(base, "5678"), TransferSignature(otherPrice, "5678"));
    EXPECT_NE(TransferSignature(base, "5678"), TransferSignature(base, "5679"));
}

}  // namespace
}  // namespace zantest
