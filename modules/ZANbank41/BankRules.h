#pragma once
// The account transfer's rules on what the buyer types and what the bank
// service answers: pure functions, tested as tables. Texts are code page 949
// bytes; lengths count bytes.

#include <string>
#include <string_view>
#include <vector>

namespace zan::bank {

struct Bank {
    std::string name;  // as the list gives it (CP949)
    std::string code;  // two digits
};

// The banks a merchant offers, from the request's "realbankcode": entries
// "<name><one separator byte><two-digit code>" joined by ":" (the receipt
// reads the bank's name back from the same text), e.g. "국민은행,04:신한은행,88".
// The separator is an ASCII punctuation byte or a blank. Entries without a
// name, a separator or a two-digit code are skipped; a code given twice keeps its first entry.
std::vector<Bank> ParseBankList(std::string_view list);

// The list offered when the request names no bank the module can use.
const std::vector<Bank>& DefaultBanks();

// The account number as typed, with the blanks and hyphens people write
// between its groups taken out; every other byte stays, for the check below.
std::string CompactAccount(std::string_view typed);

enum class AccountVerdict {
    Accepted,
    NoBank,           // no bank chosen
    BadAccount,       // not 10 to 14 digits
    BadPassword,      // the account password is not 4 digits
};
AccountVerdict CheckAccountPage(int bankIndex, std::string_view compactAccount, std::string_view password);

enum class BankingIdVerdict {
    Accepted,
    BadId,        // 4 to 16 letters and digits, starting with a letter
    BadPassword,  // 4 to 16 printable ASCII characters, no blank
};
BankingIdVerdict CheckBankingIdPage(std::string_view pcId, std::string_view pcPassword);

// The transfer password: 4 to 8 digits.
bool TransferPasswordValid(std::string_view password);
// The fingerprint-confirmation number the reader shows: exactly 6 digits.
bool FingerCodeValid(std::string_view code);

// What the bank service's refusal codes mean for the first page.
enum class CheckRefusal {
    WrongPassword,  // 3001
    NoSuchAccount,  // 3002
    Other,          // 3003 bad input, or a code this module does not know
};
CheckRefusal ReadCheckRefusal(std::string_view result);

// The holder's name as the service gave it, made safe to show: at most
// kHolderMaxBytes bytes, never ending inside a double-byte character, with
// control bytes (below 0x20, 0x7F) and "&" and "=" dropped, so that nothing
// the service says can break a line or the payment data.
inline constexpr size_t kHolderMaxBytes = 40;
std::string SafeHolderName(std::string_view reply);

// "XXXXX-12345": the receipt's way of showing an account number, one "X"
// for every byte but the last five.
std::string MaskedAccount(std::string_view account);

// A price with thousands separators ("1234567" -> "1,234,567"); a text
// that is not all digits is answered unchanged.
std::string GroupedPrice(std::string_view price);

}  // namespace zan::bank
