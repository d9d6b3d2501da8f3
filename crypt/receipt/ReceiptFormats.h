#pragma once
// The text formats of the receipt: money with thousands separators, the
// currency word, masked card and account numbers, phone numbers, the card
// issuer and bank names, values from the module's key=value data. All are
// pure functions of their texts; none fails, odd input gives odd but safe
// text, and an empty input gives the empty text.

#include "fx/CString.h"

namespace zan::crypt::receipt {

// A "," before every third byte from the right end, never at the very
// start and never inside a double-byte character. Texts shorter than four
// bytes come back unchanged; digits are not required.
CString WithThousands(const CString& text);

// "원" for "WON", "달러" for "USD", otherwise the currency text itself.
CString CurrencyWord(const CString& currency);

// "1234-5678-XXXX-XXXX" from the first four and the next four characters.
CString MaskCardNumber(const CString& number);

// "010-1234-5678": the first three characters, the middle, the last four.
// A text too short to hold both ends is shown as it is.
CString FormatPhoneNumber(const CString& number);

// One "X" for every character but the last five, "-", the last five.
CString MaskAccountNumber(const CString& number);

// The issuer of a card code ("11" "BC카드"), empty for an unknown code.
CString CardIssuer(const CString& cardCode);

// The name in front of `bankCode` in the request's bank list
// ("...:<name><separator><code>..."); empty when the code is not in the
// list or opens it.
CString BankName(const CString& bankList, const CString& bankCode);

// The value of `key` in "key=value&key=value" data; empty when absent.
CString ModuleValue(const CString& data, const char* key);

}  // namespace zan::crypt::receipt
