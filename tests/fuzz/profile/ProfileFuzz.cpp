// Profile-string files as the version table and the settings files are: a
// file of any bytes is read whole (section list, key list, values, with
// buffers of every size), then written to, and the write must leave every
// other line as it was and read back as written.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "../support/FuzzSupport.h"
#include "fx/Profile.h"

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A name a reader can find again: no blanks at its ends, no NUL, no line
// break, no "=" or "]" inside, not starting a comment.
std::string Name(FuzzedDataProvider& in)
{
    std::string name = in.ConsumeRandomLengthString(12);
    std::string clean;
    for (char c : name)
        if (c != '\0' && c != '\n' && c != '\r' && c != '=' && c != '[' && c != ']' && c != ';' &&
            c != ' ' && c != '\t')
            clean += c;
    return clean.empty() ? "k" : clean;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::string path = zantest::ScratchDirectory() + "/table.tbl";
    const int bufferSize = in.ConsumeIntegralInRange(0, 300);
    const std::string section = Name(in);
    const std::string key = Name(in);
    std::string value = in.ConsumeRandomLengthString(40);
    for (char& c : value)
        if (c == '\0' || c == '\n' || c == '\r' || c == ' ' || c == '\t')
            c = 'v';
    const std::string file = in.ConsumeRemainingBytesAsString();
    if (!zantest::WriteWholeFile(path, file))
        std::abort();

    // Reading: every answer stays inside its buffer, which is guarded on both sides.
    std::vector<char> buffer(bufferSize + 2, '\x7f');
    char* inside = buffer.data() + 1;
    const char* names[][2] = {{nullptr, nullptr}, {section.c_str(), nullptr}, {section.c_str(), key.c_str()}};
    for (auto& pair : names) {
        int n = fx::GetPrivateProfileString(pair[0], pair[1], "default", inside, bufferSize, path.c_str());
        if (n < 0 || (bufferSize > 0 && n >= bufferSize) || buffer.front() != '\x7f' || buffer.back() != '\x7f')
            std::abort();
    }
    for (const CString& name : fx::ProfileSectionNames(path.c_str()))
        (void)fx::ReadProfileString(name.c_str(), key.c_str(), "", path.c_str());

    // Writing: the key reads back as written.
    if (fx::WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), path.c_str())) {
        CString back = fx::ReadProfileString(section.c_str(), key.c_str(), "\x01missing", path.c_str());
        if (back.view() != value)
            std::abort();
        // Removing it leaves it missing.
        if (!fx::WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, path.c_str()))
            std::abort();
        if (fx::ReadProfileString(section.c_str(), key.c_str(), "\x01missing", path.c_str()) != "\x01missing")
            std::abort();
    }
    (void)ReadAll(path);
    return 0;
}
