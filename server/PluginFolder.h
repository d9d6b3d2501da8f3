#pragma once
// The plug-in folder the client downloads from: GET /files/<name>,
// /cert/<name> and /special/<name> serve DIR/files, DIR/cert and
// DIR/special. Nothing else of DIR is ever served.

#include <filesystem>
#include <optional>
#include <string_view>

namespace zan::server {

// The regular file a request path names, by its real path; nothing when the
// path names no such file or would leave its folder: anything but one plain
// file name after the folder ("..", ".", "/", "\", NUL, an empty name) is
// refused, and so is a name that is, or passes through, a symbolic link
// ending outside the folder.
std::optional<std::filesystem::path> ResolveServedFile(const std::filesystem::path& dir,
                                                       std::string_view requestPath);

}  // namespace zan::server
