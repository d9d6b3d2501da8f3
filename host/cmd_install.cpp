// zanpay install: puts the built libraries and the runtime into the system
// directory of a machine root, where the host and the libraries find them.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "fx/Files.h"
#include "fx/MachineRoot.h"
#include "fx/WindowPart.h"
#include "host/Options.h"
#include "host/Subcommand.h"
#include "host/TrustCommand.h"
#include "zan/Protocol.h"

namespace zan::host {

namespace {

const char kHelp[] =
    "usage: zanpay install [--root DIR] [--trust URL] [--modules]\n"
    "\n"
    "Copies every library built beside zanpay (*.dll), the runtime library\n"
    "(libzanfx.so) and the window parts (libzanfxui.so, *-window.so) into the\n"
    "system directory of the machine root (--root DIR, else\n"
    "$ZANVEL_ROOT, else ~/.local/share/zanvel): <root>/windows/system32.\n"
    "\n"
    "--trust URL  also adds the payment service's prefix to the trust list, as\n"
    "             `zanpay trust add URL` does (see zanpay trust --help). A URL\n"
    "             that cannot be trusted stops the install before anything is\n"
    "             copied.\n"
    "--modules    also copies the method modules built in modules/ beside zanpay\n"
    "             (ZANcd.dll, ..., winscard.dll) into the system directory, where\n"
    "             the payment window loads them without asking a payment server\n"
    "             and `zanpay gallery` draws their pages. Without it a payment\n"
    "             fetches a missing module from the payment server.\n"
    "\n"
    "example:\n"
    "  zanpay install --root /tmp/zanroot\n"
    "  zanpay install --trust https://pay.example/plugin/\n"
    "  zanpay install --modules --root /tmp/zanroot\n";

namespace fs = std::filesystem;

bool isInstallable(const fs::directory_entry& entry)
{
    std::string name = entry.path().filename().string();
    const std::string_view suffix = zan::kWindowPartSuffix;
    const bool windowPart = name == fx::kRuntimeWindowPart ||
                            (name.size() > suffix.size() && name.ends_with(suffix));
    return entry.is_regular_file() &&
           (entry.path().extension() == ".dll" || name == zan::kRuntimeLibrary || windowPart);
}

// Copies the installable files of `from` into `to`, one line each; counts
// what was copied and what failed.
void copyInstallable(const fs::path& from, const std::string& to, int& copied, int& failed)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        if (!isInstallable(entry))
            continue;
        std::string target = to + "/" + entry.path().filename().string();
        if (fx::CopyFile(entry.path().c_str(), target.c_str(), false)) {
            std::printf("installed %s\n", target.c_str());
            ++copied;
        } else {
            std::fprintf(stderr, "zanpay install: cannot copy %s to %s\n", entry.path().c_str(), target.c_str());
            ++failed;
        }
    }
}

int runInstall(const std::vector<std::string>& args)
{
    Options opt("install");
    std::string trust;
    bool modules = false;
    opt.Value("--trust", &trust);
    opt.Flag("--modules", &modules);
    opt.PositionalCount(0, 0);
    if (!opt.Parse(args))
        return opt.Fail();
    opt.ApplyRoot();
    fx::TrustPrefix prefix;
    // "--trust=" given empty is bad input, not an install without a trust.
    const bool trusting = std::any_of(args.begin(), args.end(), [](const std::string& arg) {
        return arg == "--trust" || arg.rfind("--trust=", 0) == 0;
    });
    if (trusting && !ReadPrefixToAdd("install", trust, prefix, stderr))
        return 2;

    std::error_code ec;
    fs::path from = fs::read_symlink("/proc/self/exe", ec).parent_path();
    CString to = fx::SystemDirectory();
    if (ec || !fx::CreateDirectories(to)) {
        std::fprintf(stderr, "zanpay install: cannot make the system directory %s\n", to.c_str());
        return 1;
    }
    int copied = 0, failed = 0;
    copyInstallable(from, to.str(), copied, failed);
    if (copied == 0 && failed == 0) {
        std::fprintf(stderr, "zanpay install: no libraries beside zanpay in %s\n", from.c_str());
        return 1;
    }
    if (modules) {
        const int before = copied + failed;
        copyInstallable(from / "modules", to.str(), copied, failed);
        if (copied + failed == before) {
            std::fprintf(stderr, "zanpay install: no modules in %s\n", (from / "modules").c_str());
            return 1;
        }
    }
    if (failed)
        return 1;
    return trusting ? AddTrust("install", prefix, stdout, stderr) : 0;
}

}  // namespace

ZANPAY_SUBCOMMAND(install, "install", "copy the built libraries and the runtime into a machine root", kHelp,
                  runInstall);

}  // namespace zan::host
