// ZANcrypt32.dll: the cipher library's exports and its start-up.
//   ZANcipher, ZANdecrypt  for the method modules
//   LoadDLL                the cipher step of a payment run (called like a module's entry)
//   LoadDLL2               the wallet operations
//   ZanRenderGallery       pictures of the library's windows, for `zanpay gallery`
// Every export runs with the library's own resources and lets no exception out.
// What shows windows (the receipt, the wallet's dialogs, their pictures) is
// the window part's, crypt/WindowExports.cpp, loaded the first time it is
// needed: a cipher step with "noconfirm" never loads the window toolkit.

#include <cstdint>
#include <string>

#include "crypt/cipher/CertificateStore.h"
#include "crypt/cipher/CipherContext.h"
#include "crypt/cipher/CipherTexts.h"
#include "crypt/cipher/PaymentMessage.h"
#include "crypt/cipher/Toolkit.h"
#include "crypt/res/Resources.h"
#include "fx/Export.h"
#include "fx/Files.h"
#include "fx/MachineRoot.h"
#include "fx/MessageBox.h"
#include "fx/Profile.h"
#include "fx/WindowPart.h"
#include "zan/CipherRequest.h"
#include "zan/Exports.h"
#include "zan/Records.h"

namespace {

using namespace zan::crypt::cipher;

constexpr char kBuildNumber[] = "4112";
// ZANdecrypt's vector differs from the one of the cipher context.
constexpr char kDecryptVector[17] = "COPPER LANTERN..";
constexpr char kWindowPart[] = "ZANcrypt32-window.so";

__attribute__((constructor)) void startLibrary()
{
    try {
        CString table = fx::SystemDirectory() + "/" + zan::kVersionTable;
        fx::MakeWritable(table);
        fx::WritePrivateProfileString("VERSION", zan::kCryptLibrary, kBuildNumber, table);
        zc_setup();
        PrepareCertificateStore(fx::DirectoryOf(fx::ModuleFileName(reinterpret_cast<const void*>(&startLibrary))));
    } catch (...) {
        // Loading always succeeds; a missing directory shows later.
    }
}

int cipherRequest(CipherRequest& request)
{
    CString path = CertificateDirectory() + (request.certificateChoice == 1 ? "/taxcert.pem" : "/plugin.cert");
    auto certificate = fx::FileExists(path) ? fx::ReadFile(path) : std::nullopt;
    if (!certificate) {
        fx::AfxMessageBox(messages::kCertificateFileMissing);
        return 0;
    }
    CString input = request.input ? request.input : "";
    CipherContext context;
    if (request.mode != 0) {
        if (!context.GenerateSessionKey(*certificate))
            return 0;
        request.output = context.EncryptText(request.cipherName, input);
        request.encryptedKey = context.EncryptedKeyText();
        request.sessionKey = context.ExportKey();
        return 1;
    }
    context.ImportKey(request.sessionKey);
    request.output = context.DecryptText(request.cipherName, input);
    return 1;
}

int decrypt(const CString& cipherText, CString& out, const CString& keyText, const CString& cipherName)
{
    auto key = Base64Decode(keyText.view());
    if (!key || key->size() != 16)
        return -1;
    const zc_cipher* cipher = zc_cipher_by_name(cipherName);
    if (!cipher)
        return -1;
    auto sealed = Base64Decode(cipherText.view());
    CipherCtx ctx(zc_cipher_ctx_new());
    if (!sealed || !ctx)
        return -1;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key->data());
    const auto* iv = reinterpret_cast<const unsigned char*>(kDecryptVector);
    if (!zc_decrypt_init(ctx.get(), cipher, keyBytes, 16, iv, 16))
        return -1;
    std::string plain(sealed->size() + 2 * static_cast<size_t>(zc_cipher_block_size(cipher)) + 1, '\0');
    auto* out0 = reinterpret_cast<unsigned char*>(plain.data());
    int updated = 0, finished = 0;
    if (!zc_decrypt_update(ctx.get(), out0, &updated, reinterpret_cast<const unsigned char*>(sealed->data()),
                           static_cast<int>(sealed->size())))
        return -1;
    // A rejected padding is a failed decryption, not a plaintext.
    if (!zc_decrypt_final(ctx.get(), out0 + updated, &finished))
        return -1;
    plain.resize(static_cast<size_t>(updated + finished));
    out = CString(plain.c_str());
    return 1;
}

intptr_t runCipherStep(Window* hostArea, PaySession& session)
{
    CString plainCopy;
    if (session.payMethod == "VCard") {
        BuildVCardMessage(session);
    } else {
        plainCopy = session.encrypted;
        CipherContext context;
        if (!RunSessionKeyStep(context, session) || !BuildPaymentMessage(session, context))
            return 0;
    }
    CString reqSign = session.reqSign;
    reqSign.MakeLower();
    if (reqSign == "noconfirm")
        return 1;
    using ShowReceiptFn = int (*)(Window*, const PaySession*, const CString*);
    auto show = fx::WindowPartFunction<ShowReceiptFn>(kWindowPart, "ZanWindowShowReceipt");
    return show && show(hostArea, &session, &plainCopy) != 0 ? 1 : 0;
}

}  // namespace

ZAN_EXPORT int ZANcipher(CipherRequest* request)
{
    fx::ModuleGuard guard(zan::crypt::kResources);
    try {
        return request ? cipherRequest(*request) : 0;
    } catch (...) {
        return 0;
    }
}

ZAN_EXPORT int ZANdecrypt(CString cipherText, CString* out, CString keyText, CString cipherName)
{
    fx::ModuleGuard guard(zan::crypt::kResources);
    try {
        return out ? decrypt(cipherText, *out, keyText, cipherName) : -1;
    } catch (...) {
        return -1;
    }
}

ZAN_EXPORT intptr_t LoadDLL(Window* /*window*/, Window* hostArea, PaySession* session, MerchantInfo* /*merchant*/,
                            int step)
{
    fx::ModuleGuard guard(zan::crypt::kResources);
    try {
        if (step != 1 || !session)
            return 0;
        return runCipherStep(hostArea, *session);
    } catch (...) {
        return 0;
    }
}

ZAN_EXPORT int LoadDLL2(PaySession* session, BuyerInfo* buyer, int operation)
{
    if (operation != zan::walletop::SaveToWallet && operation != zan::walletop::LoadFromWallet)
        return 1;
    if (!session || !buyer)
        return 0;
    using OperationFn = int (*)(PaySession*, BuyerInfo*, int);
    auto run = fx::WindowPartFunction<OperationFn>(kWindowPart, "ZanWindowWalletOperation");
    return run ? run(session, buyer, operation) : 0;
}

ZAN_EXPORT int ZanRenderGallery(const char* dir)
{
    using RenderFn = int (*)(const char*);
    auto render = fx::WindowPartFunction<RenderFn>(kWindowPart, "ZanWindowRenderGallery");
    return render ? render(dir) : 0;
}
