/*
 * Reads DIR/services.ini into ServiceSettings. ParseIni splits the text into sections, each
 * missing key keeps the struct's default, and ReadSeconds turns the ARS delay text into
 * milliseconds. Load hands the file to LoadSettingsFile with this Parse. DefaultServicesIni is the
 * text `init` writes, holding the same defaults.
 */
#include "server/ServiceSettings.h"


#include "server/IniFile.h"

namespace zan::server {

namespace {

// "1", "0.25", "2.": seconds, at most three decimals, 0 to 3600.
std::optional<std::chrono::milliseconds> ReadSeconds(std::string_view text)
{
    // whole is checked after every digit, so a long run of digits stops at 3601 before it can
    // overflow. For "0.25", whole is 0 and millis is 2*100 + 5*10 = 250.
    long long whole = 0, millis = 0;
    size_t i = 0, digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        whole = whole * 10 + (text[i] - '0');
        if (whole > 3600)
            return std::nullopt;
    }
    if (i < text.size() && text[i] == '.') {
        int scale = 100;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
            // scale goes 100, 10, 1 and then 0, so a fourth decimal is refused rather than
            // dropped.
            if (scale == 0)
                return std::nullopt;
            millis += (text[i] - '0') * scale;
            scale /= 10;
        }
    }
    // digits counts both parts, so "." alone is refused while "2." and ".5" pass. i != size
    // refuses trailing text such as "1s", and the sum check refuses "3600.5".
    if (digits == 0 || i != text.size() || whole * 1000 + millis > 3600 * 1000)
        return std::nullopt;
    return std::chrono::milliseconds(whole * 1000 + millis);
}

}  // namespace

std::optional<ServiceSettings> ServiceSettings::Parse(std::string_view text, std::string& error)
{
    IniParse parsed = ParseIni(text);
    if (!parsed.file) {
        error = parsed.error;
        return std::nullopt;
    }
    const IniFile& ini = *parsed.file;
    ServiceSettings s;
    // Each Get receives the current default, so a missing key leaves it unchanged.
    s.ispPassword = ini.Get("isp", "password", s.ispPassword);
    s.bankPassword = ini.Get("bank", "password", s.bankPassword);
    s.hpCode = ini.Get("hp", "code", s.hpCode);
    // A key written with an empty value replaces the default with "", which is why emptiness is
    // checked after reading.
    if (s.ispPassword.empty() || s.bankPassword.empty() || s.hpCode.empty()) {
        error = "a password or code is empty";
        return std::nullopt;
    }
    // The value is read as text, with "1" as its default, so a bad value can be quoted in the
    // error.
    const std::string delay = ini.Get("hp", "arsdelay", "1");
    auto ms = ReadSeconds(delay);
    if (!ms) {
        error = "[hp] arsdelay=" + delay + " is not a number of seconds from 0 to 3600";
        return std::nullopt;
    }
    s.arsDelay = *ms;
    return s;
}

std::optional<ServiceSettings> ServiceSettings::Load(const std::filesystem::path& file, std::string& error)
{
    return LoadSettingsFile<ServiceSettings>(file, error);
}

std::string DefaultServicesIni()
{
    return "; What the demo payment server's module services accept.\n"
           "[isp]\n"
           "; the ISP payment password, for every card code\n"
           "password=1234\n"
           "[bank]\n"
           "; the account password, for every account of 10 to 14 digits\n"
           "password=1234\n"
           "[hp]\n"
           "; the authorisation number the ARS call tells the buyer\n"
           "code=123456\n"
           "; seconds before the ARS call counts as answered (fractions allowed)\n"
           "arsdelay=1\n";
}

}  // namespace zan::server
