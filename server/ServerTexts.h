#pragma once
// The demo server's Korean texts, code page 949 bytes (what the client
// reads). Kept in one translation unit without any library header, so that
// the server's own code holds no Korean literal.

#include <cstddef>

namespace zan::server::texts {

struct IssuerName {
    const char* code;  // two digits, as the ISP page sends "cardcode"
    const char* name;
};
// Card issuers the ISP service names ("vcardname").
extern const IssuerName kIssuers[];
extern const size_t kIssuerCount;
// The issuer name of a two-digit code not in the table.
extern const char* const kOtherIssuer;

// The account holder the account check answers for every demo account.
extern const char* const kAccountHolder;

// Names of the sample merchants written by `init`.
extern const char* const kShopEverything;
extern const char* const kShopBooks;
extern const char* const kShopPoints;
extern const char* const kShopCyberMoney;

// The help page below "/help/", a whole HTML document.
extern const char* const kHelpPage;

}  // namespace zan::server::texts
