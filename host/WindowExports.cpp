// zanpay's window part (zanpay-window.so): the subcommands that show the
// host's own windows, registered here, and the answer script (--auto), which
// drives dialogs. zanpay loads it when one of them is asked for.
#include <string>
#include <vector>

#include "fx/Export.h"
#include "host/Automation.h"
#include "host/Subcommand.h"

ZAN_EXPORT const std::vector<zan::host::Subcommand>* ZanpayWindowSubcommands()
{
    return &zan::host::Subcommands();
}

ZAN_EXPORT bool ZanpayWindowLoadScript(zan::host::Automation* automation, const std::string* path, std::string* error)
{
    try {
        return automation->LoadScript(*path, *error);
    } catch (...) {
        *error = "the answer script cannot be read";
        return false;
    }
}
