#pragma once
// DIR/services.ini: what the demo services accept.
//
//     [isp]
//     password=1234     the ISP payment password, for every card code
//     [bank]
//     password=1234     the account password, for every account of 10-14 digits
//     [hp]
//     code=123456       the authorisation number the ARS call tells the buyer
//     arsdelay=1        seconds (a decimal fraction allowed) before the call counts as answered

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zan::server {

struct ServiceSettings {
    std::string ispPassword = "1234";
    std::string bankPassword = "1234";
    std::string hpCode = "123456";
    std::chrono::milliseconds arsDelay{1000};

    // A missing key keeps its default; a bad value (an empty password or
    // code, an arsdelay that is no number from 0 to 3600) is an error.
    static std::optional<ServiceSettings> Parse(std::string_view text, std::string& error);
    static std::optional<ServiceSettings> Load(const std::filesystem::path& file, std::string& error);
};

// The file `init` writes, with the defaults above and their comments.
std::string DefaultServicesIni();

}  // namespace zan::server
