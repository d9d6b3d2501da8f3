// zanpay install: puts the built libraries and the runtime into the system
// directory of a machine root, where the host and the libraries find them;
// with --browser, also tells a browser where zanpay-native is.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "fx/Files.h"
#include "fx/MachineRoot.h"
#include "fx/WindowPart.h"
#include "host/BrowserHost.h"
#include "host/Options.h"
#include "host/Subcommand.h"
#include "host/TrustCommand.h"
#include "zan/Protocol.h"

namespace zan::host {

namespace {

// Help text for install. Unlike the other commands it has no --auto section.
const char kHelp[] =
    "usage: zanpay install [--root DIR] [--trust URL] [--modules]\n"
    "                      [--browser chromium|chrome [--browser-dir DIR]]\n"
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
    "--browser chromium|chrome\n"
    "             also lets the zanvel extension in that browser start zanpay-native\n"
    "             (beside zanpay): writes the native messaging host manifest\n"
    "             zanvel.native.json into the browser's folder for the user,\n"
    "             ~/.config/chromium/NativeMessagingHosts or\n"
    "             ~/.config/google-chrome/NativeMessagingHosts (below\n"
    "             $XDG_CONFIG_HOME when set), and prints how to load the extension.\n"
    "             zanpay-native uses the default machine root (or $ZANVEL_ROOT in\n"
    "             the browser's environment).\n"
    "--browser-dir DIR\n"
    "             writes the manifest into DIR instead (e.g. the\n"
    "             NativeMessagingHosts folder inside a browser's own --user-data-dir).\n"
    "\n"
    "example:\n"
    "  zanpay install --root /tmp/zanroot\n"
    "  zanpay install --trust https://pay.example/plugin/\n"
    "  zanpay install --modules --root /tmp/zanroot\n"
    "  zanpay install --browser chromium\n";

namespace fs = std::filesystem;

// True when the option appears as an argument of its own or as "option=value". For example,
// "--trust=" matches while "--trusted" does not. This tells an empty value apart from an absent
// option.
bool given(const std::vector<std::string>& args, const std::string& option)
{
    return std::any_of(args.begin(), args.end(), [&](const std::string& arg) {
        return arg == option || arg.rfind(option + "=", 0) == 0;
    });
}

// The native messaging host manifest to write, worked out before anything
// is installed so that a bad browser name or a missing host changes nothing.
struct BrowserHost {
    // Browser name as given, "chromium" or "chrome".
    std::string browser;
    // Folder the manifest goes to: --browser-dir when given, else the browser's own folder.
    std::string folder;
    // Manifest text, fully built during planning.
    std::string manifest;
    std::string extension;  // the unpacked extension beside zanpay, or empty
};

// 0 when `host` is ready, else the exit status, with the reason on stderr.
int planBrowserHost(const std::string& browser, const std::string& folder, const fs::path& from, BrowserHost& host)
{
    std::string why;
    host.browser = browser;
    if (!KnownBrowser(browser)) {
        std::fprintf(stderr, "zanpay install: --browser: unknown browser '%s' (chromium or chrome)\n",
                     browser.c_str());
        return 2;
    }
    // An explicit --browser-dir takes precedence over the browser's default folder.
    // NativeHostFolder fills why when it finds nothing.
    if (!folder.empty()) {
        host.folder = folder;
    } else if (auto found = NativeHostFolder(browser, why)) {
        host.folder = *found;
    } else {
        std::fprintf(stderr, "zanpay install: --browser: %s\n", why.c_str());
        return 2;
    }
    // zanpay-native is looked for in the folder of the running zanpay.
    const fs::path program = from / "zanpay-native";
    // The file must exist and be executable by this user, otherwise a manifest would name a
    // program the browser cannot start.
    if (access(program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "zanpay install: the native host %s is missing or not executable\n", program.c_str());
        return 1;
    }
    // Answers empty when the program path is not UTF-8.
    auto manifest = NativeHostManifest(program.string());
    if (!manifest) {
        std::fprintf(stderr, "zanpay install: the path %s is not UTF-8; a browser cannot be told of it\n",
                     program.c_str());
        return 1;
    }
    host.manifest = *manifest;
    std::error_code ec;
    // The extension folder is recorded only when its manifest.json is a regular file. An error
    // while checking counts as absent.
    if (fs::is_regular_file(from / "extension" / "manifest.json", ec))
        host.extension = (from / "extension").string();
    return 0;
}

// Writes <folder>/<kNativeHostName>.json, making the folder first when it is missing, then prints
// how to load the extension. Returns 0 or 1.
int writeBrowserHost(const BrowserHost& host)
{
    const std::string path = host.folder + "/" + kNativeHostName + ".json";
    if (!fx::DirectoryExists(host.folder.c_str()) && !fx::CreateDirectories(host.folder.c_str())) {
        std::fprintf(stderr, "zanpay install: cannot make the folder %s\n", host.folder.c_str());
        return 1;
    }
    // Readable by the browser, which runs as the user; written whole or not at all.
    if (!fx::WriteFileAtomically(path.c_str(), host.manifest, 0644)) {
        std::fprintf(stderr, "zanpay install: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("registered %s for %s\n", path.c_str(), host.browser.c_str());
    // When no extension was found beside zanpay, the text points at the sources' extension folder
    // instead.
    std::printf("\nTo load the extension in %s: open chrome://extensions, turn on \"Developer mode\",\n"
                "press \"Load unpacked\" and choose the folder %s.\n"
                "Its id must read %s; pages then reach this computer's payment client.\n",
                host.browser.c_str(), host.extension.empty() ? "browser/extension of the zanvel sources"
                                                            : host.extension.c_str(),
                kExtensionId);
    return 0;
}

// Installable means a regular file that ends in ".dll", or is named exactly kRuntimeLibrary or
// kRuntimeWindowPart, or ends in kWindowPartSuffix. A name equal to the suffix alone is excluded.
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
    // A missing or unreadable folder leaves ec set and the loop empty, so nothing is counted.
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

// Every argument check and the browser plan come before the system directory is made or any file
// is copied. Bad input exits 2, failures exit 1, and trust and the manifest come only after every
// copy succeeded.
int runInstall(const std::vector<std::string>& args)
{
    Options opt("install");
    std::string trust, browser, browserDir;
    bool modules = false;
    opt.Value("--trust", &trust);
    opt.Flag("--modules", &modules);
    opt.Value("--browser", &browser);
    opt.Value("--browser-dir", &browserDir);
    opt.PositionalCount(0, 0);
    if (!opt.Parse(args))
        return opt.Fail();
    opt.ApplyRoot();
    fx::TrustPrefix prefix;
    // "--trust=" given empty is bad input, not an install without a trust.
    const bool trusting = given(args, "--trust");
    // The prefix is checked into `prefix` now but added only after the copies.
    if (trusting && !ReadPrefixToAdd("install", trust, prefix, stderr))
        return 2;
    const bool registering = given(args, "--browser");
    // --browser-dir on its own is rejected.
    if (!registering && given(args, "--browser-dir")) {
        std::fprintf(stderr, "zanpay install: --browser-dir needs --browser\n");
        return 2;
    }
    // An explicit but empty --browser-dir is rejected; Value alone leaves the string empty.
    if (registering && given(args, "--browser-dir") && browserDir.empty()) {
        std::fprintf(stderr, "zanpay install: --browser-dir: an empty folder name\n");
        return 2;
    }

    std::error_code ec;
    // `from` is the folder of the running executable. If read_symlink fails, ec stays set and is
    // checked before any copy.
    fs::path from = fs::read_symlink("/proc/self/exe", ec).parent_path();
    BrowserHost host;
    if (registering)
        if (int status = planBrowserHost(browser, browserDir, from, host))
            return status;
    // Resolved after ApplyRoot, so it lies under the chosen machine root.
    CString to = fx::SystemDirectory();
    if (ec || !fx::CreateDirectories(to)) {
        std::fprintf(stderr, "zanpay install: cannot make the system directory %s\n", to.c_str());
        return 1;
    }
    int copied = 0, failed = 0;
    copyInstallable(from, to.str(), copied, failed);
    // Nothing installable beside zanpay is an error, even though nothing failed.
    if (copied == 0 && failed == 0) {
        std::fprintf(stderr, "zanpay install: no libraries beside zanpay in %s\n", from.c_str());
        return 1;
    }
    if (modules) {
        // Counts before the modules pass. For example, 5 before and still 5 after means modules/
        // held nothing installable.
        const int before = copied + failed;
        copyInstallable(from / "modules", to.str(), copied, failed);
        if (copied + failed == before) {
            std::fprintf(stderr, "zanpay install: no modules in %s\n", (from / "modules").c_str());
            return 1;
        }
    }
    // Any failed copy stops here, before trust is added or a manifest is written.
    if (failed)
        return 1;
    if (trusting)
        if (int status = AddTrust("install", prefix, stdout, stderr))
            return status;
    return registering ? writeBrowserHost(host) : 0;
}

}  // namespace

// Registers runInstall under the name "install" with its summary and kHelp.
ZANPAY_SUBCOMMAND(install, "install", "copy the built libraries and the runtime into a machine root", kHelp,
                  runInstall);

}  // namespace zan::host
