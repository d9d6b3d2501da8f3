// zanpay install: puts the built libraries and the runtime into the system
// directory of a machine root, where the host and the libraries find them.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fx/Files.h"
#include "fx/MachineRoot.h"
#include "host/Options.h"
#include "host/Subcommand.h"

namespace zanpay {

namespace {

const char kHelp[] =
    "usage: zanpay install [--root DIR]\n"
    "\n"
    "Copies every library built beside zanpay (*.dll) and the runtime library\n"
    "(libzanfx.so) into the system directory of the machine root (--root DIR, else\n"
    "$ZANVEL_ROOT, else ~/.local/share/zanvel): <root>/windows/system32.\n"
    "\n"
    "example:\n"
    "  zanpay install --root /tmp/zanroot\n";

namespace fs = std::filesystem;

bool isInstallable(const fs::directory_entry& entry)
{
    std::string name = entry.path().filename().string();
    return entry.is_regular_file() && (entry.path().extension() == ".dll" || name == "libzanfx.so");
}

int runInstall(const std::vector<std::string>& args)
{
    Options opt("install");
    opt.PositionalCount(0, 0);
    if (!opt.Parse(args))
        return opt.Fail();
    opt.ApplyRoot();

    std::error_code ec;
    fs::path from = fs::read_symlink("/proc/self/exe", ec).parent_path();
    CString to = fx::SystemDirectory();
    if (ec || !fx::CreateDirectories(to)) {
        std::fprintf(stderr, "zanpay install: cannot make the system directory %s\n", to.c_str());
        return 1;
    }
    int copied = 0, failed = 0;
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        if (!isInstallable(entry))
            continue;
        std::string target = to.str() + "/" + entry.path().filename().string();
        if (fx::CopyFile(entry.path().c_str(), target.c_str(), false)) {
            std::printf("installed %s\n", target.c_str());
            ++copied;
        } else {
            std::fprintf(stderr, "zanpay install: cannot copy %s to %s\n", entry.path().c_str(), target.c_str());
            ++failed;
        }
    }
    if (copied == 0 && failed == 0) {
        std::fprintf(stderr, "zanpay install: no libraries beside zanpay in %s\n", from.c_str());
        return 1;
    }
    return failed ? 1 : 0;
}

}  // namespace

ZANPAY_SUBCOMMAND(install, "install", "copy the built libraries and the runtime into a machine root", kHelp,
                  runInstall);

}  // namespace zanpay
