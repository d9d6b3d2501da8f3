#include "crypt/cipher/KeyText.h"

#include "crypt/cipher/CipherContext.h"
#include "crypt/cipher/Toolkit.h"

namespace zan::crypt::cipher {

namespace {
constexpr char kKeyTextCipher[] = "SEED-CBC";
}

// A key text the toolkit cannot decode gives no key at all, rather than the
// zero key: otherwise every such Wallet Password would open every wallet
// locked by another one.

int EncryptWithKeyText(const CString& keyText, const CString& plainText, CString& out)
{
    if (keyText.IsEmpty())
        return 0;
    CipherContext context;
    out = context.ImportKeyText(keyText) ? context.EncryptText(kKeyTextCipher, plainText) : CString();
    return 1;
}

int DecryptWithKeyText(const CString& keyText, const CString& cipherText, CString& out)
{
    if (keyText.IsEmpty())
        return 0;
    CipherContext context;
    out = context.ImportKeyText(keyText) ? context.DecryptText(kKeyTextCipher, cipherText) : CString();
    return 1;
}

int NewKeyText(CString& out)
{
    unsigned char bytes[17] = {};
    zc_random_bytes(bytes, sizeof bytes);
    out = Base64Encode(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
    return 1;
}

}  // namespace zan::crypt::cipher
