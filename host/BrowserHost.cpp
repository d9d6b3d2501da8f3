/*
 * Maps a browser name to the folder where it looks for native messaging hosts, and writes the
 * manifest that points it at the host program. kBrowsers is the only table of names; findBrowser
 * backs both KnownBrowser and NativeHostFolder.
 */
#include "host/BrowserHost.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

namespace zan::host {

namespace {

// The folder below the user's configuration folder each browser reads.
struct Browser {
    std::string_view name;
    std::string_view configFolder;
};
constexpr Browser kBrowsers[] = {
    {"chromium", "chromium"},
    {"chrome", "google-chrome"},
};

}  // namespace

// Linear search over kBrowsers; an unlisted name such as "firefox" gives nullptr.
static const Browser* findBrowser(std::string_view name)
{
    for (const Browser& b : kBrowsers)
        if (b.name == name)
            return &b;
    return nullptr;
}

bool KnownBrowser(std::string_view browser) { return findBrowser(browser) != nullptr; }

std::optional<std::string> NativeHostFolder(std::string_view browser, std::string& why)
{
    const Browser* found = findBrowser(browser);
    if (!found) {
        why = "unknown browser '" + std::string(browser) + "' (chromium or chrome)";
        return std::nullopt;
    }
    // With XDG_CONFIG_HOME unset, HOME=/home/u and "chrome", the result is
    // /home/u/.config/google-chrome/NativeMessagingHosts; a relative XDG_CONFIG_HOME such as "cfg"
    // falls through to HOME.
    std::string config;
    // Only an absolute XDG_CONFIG_HOME counts; the browser ignores another.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = std::string(home) + "/.config";
    else {
        why = "neither XDG_CONFIG_HOME nor HOME is set; give the folder with --browser-dir";
        return std::nullopt;
    }
    return config + "/" + std::string(found->configFolder) + "/NativeMessagingHosts";
}

std::optional<std::string> NativeHostManifest(const std::string& program)
{
    // ordered_json keeps the keys in the order written here; allowed_origins is an array holding
    // the one extension origin, ending in "/".
    nlohmann::ordered_json manifest = {
        {"name", kNativeHostName},
        {"description", "zanvel payment host for merchants' pages"},
        {"path", program},
        {"type", "stdio"},
        {"allowed_origins", {std::string("chrome-extension://") + kExtensionId + "/"}},
    };
    // dump throws type_error when a string, here the program path, is not valid UTF-8, which
    // becomes nullopt.
    try {
        return manifest.dump(2) + "\n";
    } catch (const nlohmann::json::type_error&) {
        return std::nullopt;
    }
}

}  // namespace zan::host
