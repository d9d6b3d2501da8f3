#pragma once
// The services the method modules call: ISP authentication, the account
// check and the mobile-phone ARS exchange. Each takes a form body
// (k=v&..., percent-encoded, code page 949) and answers one key=value per
// line, "result=0000" first on success, "result=<4 digits>" alone otherwise:
//
//   /service/isp/auth     mid price cardcode password -> vcardname sessionkey
//                         2001 wrong password, 2002 bad input
//   /service/bank/check   bankcode account password   -> holder
//                         3001 wrong password, 3002 no such account, 3003 bad input
//   /service/hp/request   mid price phone carrier     -> tid
//                         4001 bad phone, 4002 bad input
//   /service/hp/status    tid                         -> state=wait|called
//                         4003 unknown tid
//   /service/hp/confirm   tid code                    -> (confirmed in the ledger)
//                         4003 unknown or already confirmed tid,
//                         4004 wrong code (also before the ARS call is answered)
//   9999 on any of them: the ledger could not be written.
//
// A merchant id must be one the server knows; a price is 1 to 12 digits, not
// zero. Fields a service does not read are ignored.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server/Merchants.h"
#include "server/ServiceSettings.h"
#include "server/ledger/Ledger.h"

namespace zan::server {

class ModuleServices {
public:
    ModuleServices(ServiceSettings settings, const MerchantBook& merchants, Ledger& ledger);

    // The reply body for a service path, nothing when `path` names no service.
    std::optional<std::string> Handle(std::string_view path, std::string_view body) const;

    static bool IsServicePath(std::string_view path);

private:
    using Fields = std::map<std::string, std::string>;
    std::string ispAuth(const Fields& in) const;
    std::string bankCheck(const Fields& in) const;
    std::string hpRequest(const Fields& in) const;
    std::string hpStatus(const Fields& in) const;
    std::string hpConfirm(const Fields& in) const;
    bool knownMerchant(const Fields& in) const;

    ServiceSettings m_settings;
    const MerchantBook& m_merchants;
    Ledger& m_ledger;
};

// Checks of the services' inputs, pure.
bool IsDigits(std::string_view text, size_t minLength, size_t maxLength);
bool IsPrice(std::string_view text);
bool IsPhoneNumber(std::string_view text);
bool IsCarrier(std::string_view text);

}  // namespace zan::server
