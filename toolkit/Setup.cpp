// Algorithm tables and the random source.

#include <openssl/provider.h>
#include <openssl/rand.h>

#include "toolkit/ZANcrypto.h"

namespace {

// Loading "legacy" by hand switches off the implicit default, so both are
// loaded. The providers stay for the life of the process: the crypto library
// itself is never unloaded, and another part of the process may use them.
bool ensureProvider(const char* name)
{
    if (OSSL_PROVIDER_available(nullptr, name))
        return true;
    return OSSL_PROVIDER_load(nullptr, name) != nullptr;
}

}  // namespace

ZC_API int zc_setup(void)
{
    static const bool ready = ensureProvider("default") && ensureProvider("legacy");
    return ready ? 1 : 0;
}

ZC_API int zc_random_bytes(unsigned char* buffer, int count)
{
    if (!buffer || count < 0)
        return 0;
    return RAND_bytes(buffer, count) == 1 ? 1 : 0;
}
