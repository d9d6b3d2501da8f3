#pragma once
// The one text the payment server receives for a payment: the method's
// payment data, encrypted under the session key and, except in special mode,
// wrapped in a key=value envelope. The module's plain data comes in through
// PaySession.encrypted, and the finished message goes out through it.
//
// Payment data and VCard values are sized as they come: nothing is cut, and
// inputs of any length give the same bytes the fixed formats give.

#include <string>
#include <string_view>

#include "fx/CString.h"

struct PaySession;

namespace zan::crypt::cipher {

class CipherContext;

// The plaintext for the method, with its OCB, Mondex and
// time-stamp parts. Rewrites payMethod (OCB rule) and ocbPayOption.
CString BuildPaymentData(PaySession& session);

// Encrypts the payment data with RC4 under `context`'s key and stores the
// finished message in session.encrypted. False when the encryption gave
// nothing (no payment data, or no cipher).
bool BuildPaymentMessage(PaySession& session, const CipherContext& context);

// The ISP virtual-card message: not encrypted here, its values URL-encoded.
void BuildVCardMessage(PaySession& session);

// Space as "+"; digits, ASCII letters, "@" and "." as they are; every other
// byte as "%" and two lower-case hex digits.
std::string UrlEncode(std::string_view bytes);

// The 40-character token of a direct account transfer: local time
// (yyMMddHHmmss), 24 characters of random Base64 with "=", "/" and "+"
// replaced, and the pointer position, filled up with random Base64.
std::string TimeStampToken();

}  // namespace zan::crypt::cipher
