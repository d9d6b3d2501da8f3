// Unpacking a downloaded file beside an installed one: any bytes as the
// packed file (raw, a sound gzip of the fuzzer's bytes, or one cut short),
// under an unpacking limit the input chooses, so that bombs far beyond it
// are found cheaply. The plain file is the old one or the complete new one,
// the packed file is gone and nothing else is left in the folder.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/FuzzSupport.h"
#include "TestServer.h"
#include "net/Decompress.h"
#include "net/Limits.h"

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (zantest::AnswerBoxesByDefault(), true);
    (void)quiet;
    FuzzedDataProvider in(data, size);
    const int mode = in.ConsumeIntegralInRange(0, 2);
    zan::net::Limits limits;
    limits.unpackedBytes = in.ConsumeIntegralInRange<uint64_t>(0, 1 << 16);
    const zan::net::ScopedLimits bounded(limits);
    const std::string rest = in.ConsumeRemainingBytesAsString();
    std::string packed = mode == 0 ? rest : zantest::Gzip(rest);
    if (mode == 2 && !packed.empty())
        packed.resize(packed.size() * (rest.size() % 7) / 8);

    const std::string folder = zantest::ScratchDirectory() + "/install";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string plain = folder + "/module.dll";
    const std::string old = "the installed module";
    if (!zantest::WriteWholeFile(plain, old) || !zantest::WriteWholeFile(plain + ".gz", packed))
        std::abort();

    const bool ok = zan::net::UncompressFile(CString(plain.c_str()));

    const std::string now = ReadAll(plain);
    if (std::filesystem::exists(plain + ".gz"))
        std::abort();
    if (std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator{}) != 1)
        std::abort();  // no part file left behind
    if (!ok && now != old)
        std::abort();
    if (ok && now.size() > limits.unpackedBytes)
        std::abort();
    if (mode == 1 && rest.size() <= limits.unpackedBytes && (!ok || now != rest))
        std::abort();
    return 0;
}
