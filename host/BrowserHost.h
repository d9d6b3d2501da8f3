#pragma once
// How a browser finds zanpay-native: a native messaging host manifest, a JSON
// file named after the host in the browser's native messaging folder, giving
// the host's program and the one extension allowed to start it.

#include <optional>
#include <string>
#include <string_view>

namespace zan::host {

// The host's name, as the extension asks for it (browser/extension/worker.js).
inline constexpr const char* kNativeHostName = "zanvel.native";
// The extension's id, fixed by the public key in its manifest
// (browser/extension/manifest.json).
inline constexpr const char* kExtensionId = "heednialdenehdhejamiiomkdhdioeen";

// "chromium" or "chrome": the browsers whose folders NativeHostFolder knows.
bool KnownBrowser(std::string_view browser);

// The user's native messaging folder of `browser` ("chromium" or "chrome"),
// below $XDG_CONFIG_HOME (else $HOME/.config), as the browser looks for it.
// Nothing, with `why` set, for another name or when neither variable is set.
std::optional<std::string> NativeHostFolder(std::string_view browser, std::string& why);

// The manifest's text for the host program at the absolute path `program`;
// nothing when the path is not UTF-8 (JSON cannot carry it).
std::optional<std::string> NativeHostManifest(const std::string& program);

}  // namespace zan::host
