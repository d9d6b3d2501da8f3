// Algorithm tables and the random source.

#include <openssl/provider.h>
#include <openssl/rand.h>

#include "toolkit/ZANcrypto.h"

namespace {

// Loading "legacy" by hand switches off the implicit default, so both are
// loaded. Providers are counted by the crypto library: this holds one
// reference to each while the toolkit is loaded, whoever else uses them.
class Providers {
public:
    Providers() : m_default(OSSL_PROVIDER_load(nullptr, "default")), m_legacy(OSSL_PROVIDER_load(nullptr, "legacy")) {}
    ~Providers()
    {
        if (m_legacy)
            OSSL_PROVIDER_unload(m_legacy);
        if (m_default)
            OSSL_PROVIDER_unload(m_default);
    }
    Providers(const Providers&) = delete;
    Providers& operator=(const Providers&) = delete;

    bool Ready() const { return m_default && m_legacy; }

private:
    OSSL_PROVIDER* m_default;
    OSSL_PROVIDER* m_legacy;
};

}  // namespace

ZC_API int zc_setup(void)
{
    static const Providers providers;
    return providers.Ready() ? 1 : 0;
}

ZC_API int zc_random_bytes(unsigned char* buffer, int count)
{
    if (!buffer || count < 0)
        return 0;
    return RAND_bytes(buffer, count) == 1 ? 1 : 0;
}
