/*
 * Fetches one file from a URL into a local path through the GetFile export of the network library,
 * giving false when the library, its export or the fetch fails.
 */
#include "crypt/cipher/FileFetch.h"

#include <vector>

#include "fx/Library.h"
#include "fx/MachineRoot.h"
#include "zan/Exports.h"

namespace zan::crypt::cipher {

bool FetchFile(const CString& url, const CString& localPath)
{
    fx::Library net = fx::Library::Load(fx::SystemDirectory() + "/" + kNetLibrary);
    if (!net)
        return false;
    auto getFile = net.Function<GetFileFn>("GetFile");
    if (!getFile)
        return false;
    // GetFile appends ".gz" to the URL in place for packed files.
    std::vector<char> urlBuffer(url.view().begin(), url.view().end());
    // Four spare bytes hold the ".gz" that GetFile may append, plus a terminating NUL that the
    // copied view lacks.
    urlBuffer.resize(urlBuffer.size() + 4, '\0');
    return getFile(urlBuffer.data(), localPath, nullptr, nullptr) != 0;
}

}  // namespace zan::crypt::cipher
