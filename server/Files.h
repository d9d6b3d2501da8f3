#pragma once
// Writing the server folder's files: all or nothing, with the mode given.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace zan::server {

// Writes `bytes` to a new file beside `path` with mode `mode` from its
// creation on, then renames it over `path`: a reader sees the old file or
// the whole new one, and a private key is never readable by others, not even
// for a moment. False with `error` set; nothing is left behind then.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode,
                         std::string& error);

// The whole file, nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Creates `dir` (and its parents) and gives it `mode`.
bool MakeDirectory(const std::filesystem::path& dir, mode_t mode, std::string& error);

// gzip packing as the client unpacks it (no file name, no time stamp).
std::optional<std::string> Gzip(std::string_view bytes);

}  // namespace zan::server
