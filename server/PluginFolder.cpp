/*
 * Maps a request path such as "/files/x.cab" onto a regular file inside DIR/files, DIR/cert or
 * DIR/special and returns its canonical path, or nothing. A path is refused if it does not split
 * into a known folder and one plain file name, or if it resolves anywhere else.
 */
#include "server/PluginFolder.h"

#include <array>

namespace zan::server {

namespace fs = std::filesystem;

std::optional<fs::path> ResolveServedFile(const fs::path& dir, std::string_view requestPath)
{
    static constexpr std::array<std::string_view, 3> kFolders{"files", "cert", "special"};
    // The path must start with "/", and the first segment after it names the folder.
    if (requestPath.empty() || requestPath.front() != '/')
        return std::nullopt;
    requestPath.remove_prefix(1);
    const size_t slash = requestPath.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view folder = requestPath.substr(0, slash);
    const std::string_view name = requestPath.substr(slash + 1);
    bool known = false;
    for (std::string_view f : kFolders)
        known = known || f == folder;
    // The name must be a single path component: "/files/a/b" gives the name "a/b", which the "/"
    // check refuses here.
    if (!known || name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return std::nullopt;

    std::error_code ec;
    const fs::path base = fs::canonical(dir / folder, ec);
    if (ec)
        return std::nullopt;
    const fs::path file = fs::canonical(base / fs::path(std::string(name)), ec);
    // canonical follows symbolic links, so a link in DIR/files that points into another folder
    // gets a parent other than base and is refused. A name that does not exist makes canonical
    // fail and set ec.
    if (ec || file.parent_path() != base || !fs::is_regular_file(file, ec))
        return std::nullopt;
    return file;
}

}  // namespace zan::server
