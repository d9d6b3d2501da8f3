/*
 * Loads ZANnet.dll the way its callers do: it is installed into a temporary machine root and
 * loaded from that root's system32. Its two exports are then wrapped for tests, beside small file
 * helpers. The constructor must succeed before ConnectCgi or GetFile is used, and it throws rather
 * than leave a null export pointer.
 */
#include "NetTestSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>


namespace zantest {

NetLibrary::NetLibrary()
{
    m_root.install(zan::kNetLibrary);
    m_library = fx::Library::Load((m_root.system32() + "/" + zan::kNetLibrary).c_str());
    if (!m_library)
        throw std::runtime_error("cannot load ZANnet.dll: " + m_library.ErrorText().str());
    m_connectCgi = m_library.Function<zan::ConnectCgiFn>("ConnectCgi");
    m_getFile = m_library.Function<zan::GetFileFn>("GetFile");
    if (!m_connectCgi || !m_getFile)
        throw std::runtime_error("ZANnet.dll lacks its exports");
}

std::string NetLibrary::ConnectCgi(const std::string& url, const std::string& data, int timeoutMs, std::string* returned)
{
    // Pre-filled so a test can see whether the export replaced the reply: if the export leaves it
    // untouched, this text is what comes back.
    CString reply("stale text");
    const char* answer = m_connectCgi(url.c_str(), data.c_str(), &reply, timeoutMs);
    if (returned)
        *returned = answer ? answer : "(null)";
    return reply.str();
}

int NetLibrary::GetFile(const std::string& url, const std::string& localPath, Window* parent, const Rect* placement)
{
    std::string buffer = url;  // the export takes a writable URL
    return m_getFile(buffer.data(), localPath.c_str(), parent, placement);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// symlink_status does not follow links, so a link whose target is gone still counts as existing.
bool Exists(const std::string& path) { return std::filesystem::exists(std::filesystem::symlink_status(path)); }

std::string BinaryBytes(size_t size)
{
    std::string out(size, '\0');
    for (size_t i = 0; i < size; ++i)
        out[i] = char((i * 7 + i / 256) & 0xFF);
    return out;
}

}  // namespace zantest
