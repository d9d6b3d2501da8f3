/*
 * Holds the bank module's pure rules: parsing the merchant's bank list, checking the shape of each
 * page's input, reading the bank service's refusal codes, and cleaning or masking what the pages
 * show. None of them touches a window or the session.
 */
#include "BankRules.h"

#include <algorithm>

#include "BankTexts.h"
#include "modules/kit/Checks.h"

namespace zan::bank {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
// ASCII punctuation or a blank: never a letter, a digit or a byte of a
// double-byte character, so the name before it ends on a whole character.
bool isSeparator(char c) { return c >= ' ' && c < 0x7F && !isAsciiLetter(c) && !isAsciiDigit(c); }

}  // namespace

// Splits on ':'. Each entry must be a name, one ASCII separator and two digits. Malformed entries
// are skipped, and a repeated code keeps its first name: "A,04:B,88:C,04" gives A/04 and B/88.
std::vector<Bank> ParseBankList(std::string_view list)
{
    std::vector<Bank> banks;
    while (!list.empty()) {
        const size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        // "<name><separator><code>": the code is the last two bytes, the
        // separator the byte before them.
        if (entry.size() < 4)
            continue;
        const std::string_view code = entry.substr(entry.size() - 2);
        const std::string_view name = entry.substr(0, entry.size() - 3);
        if (!modkit::IsDigits(code, 2, 2) || name.empty() || !isSeparator(entry[entry.size() - 3]))
            continue;
        const bool known = std::any_of(banks.begin(), banks.end(), [&](const Bank& b) { return b.code == code; });
        if (!known)
            banks.push_back({std::string(name), std::string(code)});
    }
    return banks;
}

const std::vector<Bank>& DefaultBanks()
{
    // Parsed once, on the first call, and shared afterwards.
    static const std::vector<Bank> banks = ParseBankList(texts::kDefaultBankList);
    return banks;
}

// Drops only '-' and ' '. Any other character stays so that the digit check refuses it.
std::string CompactAccount(std::string_view typed)
{
    std::string out;
    for (char c : typed)
        if (c != '-' && c != ' ')
            out.push_back(c);
    return out;
}

// Checks run in the page's order: bank, then an account of 10 to 14 digits, then a 4-digit
// password. Only the first failure is reported.
AccountVerdict CheckAccountPage(int bankIndex, std::string_view compactAccount, std::string_view password)
{
    if (bankIndex < 0)
        return AccountVerdict::NoBank;
    if (!modkit::IsDigits(compactAccount, 10, 14))
        return AccountVerdict::BadAccount;
    if (!modkit::IsDigits(password, 4, 4))
        return AccountVerdict::BadPassword;
    return AccountVerdict::Accepted;
}

BankingIdVerdict CheckBankingIdPage(std::string_view pcId, std::string_view pcPassword)
{
    // The id is 4 to 16 ASCII letters or digits and must start with a letter. The password is 4 to
    // 16 printable ASCII characters with no space.
    const bool idShape = pcId.size() >= 4 && pcId.size() <= 16 && isAsciiLetter(pcId.front()) &&
                         std::all_of(pcId.begin(), pcId.end(), [](char c) { return isAsciiLetter(c) || isAsciiDigit(c); });
    if (!idShape)
        return BankingIdVerdict::BadId;
    const bool passwordShape = pcPassword.size() >= 4 && pcPassword.size() <= 16 &&
                               std::all_of(pcPassword.begin(), pcPassword.end(), [](char c) { return c > ' ' && c < 0x7F; });
    if (!passwordShape)
        return BankingIdVerdict::BadPassword;
    return BankingIdVerdict::Accepted;
}

bool TransferPasswordValid(std::string_view password) { return modkit::IsDigits(password, 4, 8); }

bool FingerCodeValid(std::string_view code) { return modkit::IsDigits(code, 6, 6); }

// Only 3001 and 3002 are told apart; any other result, including an empty one, is Other.
CheckRefusal ReadCheckRefusal(std::string_view result)
{
    if (result == "3001")
        return CheckRefusal::WrongPassword;
    if (result == "3002")
        return CheckRefusal::NoSuchAccount;
    return CheckRefusal::Other;
}

// Copies up to kHolderMaxBytes bytes and keeps double-byte characters whole. Control bytes, DEL,
// '&' and '=' are dropped. A lone lead byte, or a character that would pass the cap, ends the name
// there.
std::string SafeHolderName(std::string_view reply)
{
    std::string out;
    for (size_t i = 0; i < reply.size();) {
        const unsigned char c = static_cast<unsigned char>(reply[i]);
        if (c >= 0x80) {
            // A lead byte and its trail byte travel together or not at all.
            if (i + 1 >= reply.size())
                break;
            if (out.size() + 2 > kHolderMaxBytes)
                break;
            out.append(reply.substr(i, 2));
            i += 2;
            continue;
        }
        if (c >= 0x20 && c != 0x7F && c != '&' && c != '=') {
            if (out.size() + 1 > kHolderMaxBytes)
                break;
            out.push_back(char(c));
        }
        ++i;
    }
    return out;
}

std::string MaskedAccount(std::string_view account)
{
    // Shows only the last five digits: "12345678901" becomes "XXXXXX-78901". Five or fewer digits
    // give "-" followed by the whole number.
    if (account.size() <= 5)
        return "-" + std::string(account);
    return std::string(account.size() - 5, 'X') + "-" + std::string(account.substr(account.size() - 5));
}

std::string GroupedPrice(std::string_view price) { return modkit::GroupedAmount(price); }

}  // namespace zan::bank
