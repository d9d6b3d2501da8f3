// In zanpay the answer script (--auto) comes from the window part, since it
// drives dialogs: this definition stands for the one of
// host/AutomationScript.cpp (which the tests, zanpay-native and the part
// link), so that zanpay itself links no window code.
#include <string>

#include "fx/WindowPart.h"
#include "host/Automation.h"
#include "host/Subcommand.h"

namespace zan::host {

bool Automation::LoadScript(const std::string& path, std::string& error)
{
    using LoadFn = bool (*)(Automation*, const std::string*, std::string*);
    auto load = fx::WindowPartFunction<LoadFn>(kWindowPart, "ZanpayWindowLoadScript");
    if (!load) {
        error = std::string("the answer script needs ") + kWindowPart + ", which cannot be loaded";
        return false;
    }
    return load(this, &path, &error);
}

}  // namespace zan::host
