// What the library does when it is loaded: it records its build number in
// the version table, where the update machinery compares versions.

#include "main/command/Bindings.h"
#include "zan/Protocol.h"

namespace {

__attribute__((constructor)) void recordVersion()
{
    try {
        zan::main::WriteVersionEntry(zan::kMainLibrary, "4115");
    } catch (...) {
        // A version table that cannot be written does not stop the library.
    }
}

}  // namespace
