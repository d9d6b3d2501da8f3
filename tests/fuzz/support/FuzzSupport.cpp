#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace zantest {

void AnswerBoxesByDefault()
{
    static DefaultAnswers answers;
    fx::SetAutomationObserver(&answers);
}

namespace {

struct Scratch {
    std::string path;
    Scratch()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zanfuzz.XXXXXX";
        if (char* made = mkdtemp(pattern.data()))
            path = made;
        else
            std::abort();
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& ScratchDirectory()
{
    static Scratch scratch;
    return scratch.path;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace zantest

// Every deliverable links the shared sanitizer runtime (they are shared
// libraries built with --no-undefined); libFuzzer puts the C++ library ahead
// of it in a target's list, which defines nothing the sanitizer intercepts.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "verify_asan_link_order=0";
}
