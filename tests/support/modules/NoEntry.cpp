// A library in a module's place that has no LoadDLL: loading it works, the
// entry is missing. It logs its load like the test module does.

#include <cstdio>
#include <string>

#include "fx/Export.h"
#include "fx/MachineRoot.h"

namespace {
struct Loaded {
    Loaded()
    {
        std::string path = (fx::MachineRoot() + "/modules.log").str();
        if (std::FILE* f = std::fopen(path.c_str(), "ab")) {
            std::fputs("noentry\tload\n", f);
            std::fclose(f);
        }
    }
} g_loaded;
}  // namespace

ZAN_EXPORT int NotTheEntry() { return 1; }
