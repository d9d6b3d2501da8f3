/*
 * The registry lives in a function-local static, so registrars in any file can append to it before
 * main.
 */
#include "host/Subcommand.h"

namespace zan::host {

std::vector<Subcommand>& Subcommands()
{
    static std::vector<Subcommand> all;
    return all;
}

}  // namespace zan::host
