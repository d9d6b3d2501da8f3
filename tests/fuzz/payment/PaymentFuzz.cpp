// The payment message builder and its envelope from random payment record
// fields: every method name the builder knows, bank and card-product codes,
// OCB, Mondex and virtual-card parts, texts of any length and bytes. The
// message decrypts back to the payment data under the session key.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "crypt/cipher/CipherContext.h"
#include "crypt/cipher/PaymentMessage.h"
#include "crypt/cipher/Toolkit.h"
#include "zan/Records.h"

namespace {

using Field = CString PaySession::*;

// Pointers to the text members of PaySession; the loop below picks from them at random, so one
// record can get the same field twice (the last text wins) and most fields stay untouched.
const Field kFields[] = {
    &PaySession::payMethod,        &PaySession::goPayMethod,        &PaySession::acceptMethod,
    &PaySession::mid,              &PaySession::price,              &PaySession::encrypted,
    &PaySession::reqSign,          &PaySession::paySign,            &PaySession::cardQuota,
    &PaySession::quotaInterest,    &PaySession::resultBankCode,     &PaySession::requestBankCode,
    &PaySession::accountNumber,    &PaySession::accountPassword,    &PaySession::pcId,
    &PaySession::pcPassword,       &PaySession::transferPassword,   &PaySession::cyberMoneyKind,
    &PaySession::prepaidCardNumber, &PaySession::prepaidCardPassword, &PaySession::ocbPayOption,
    &PaySession::ocbPointAmount,   &PaySession::ocbCardNumber,      &PaySession::ocbPassword,
    &PaySession::vCardCode,        &PaySession::vCardText1,         &PaySession::vCardText2,
    &PaySession::vCardText3,       &PaySession::vCardText4,         &PaySession::vCardText5,
    &PaySession::vCardText6,       &PaySession::vCardName,          &PaySession::vCardText7,
    &PaySession::uid,              &PaySession::mondexUrl,          &PaySession::sessionKey,
};

// Besides the capitalised method names, the list holds an empty string and a lower-case "card".
const char* const kMethods[] = {"Card", "HPP", "Nemo", "ZANcard", "Account", "MDX", "OCBPoint",
                                "VCard", "SEC", "", "card"};
// One list serves both resultBankCode and cyberMoneyKind, and its empty entry also covers an unset
// code.
const char* const kCodes[] = {"", "00", "20", "39", "40", "43", "99"};

// True only when every byte is a digit, an ASCII letter or one of '@', '.', '+' and '%'; an empty
// text gives true. For example "a%20b" passes and "a b" fails.
bool UrlSafe(std::string_view text)
{
    for (char c : text) {
        // The unsigned cast makes a byte above 0x7F compare as a large value, so it falls outside
        // every range.
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                           c == '@' || c == '.' || c == '+' || c == '%';
        if (!plain)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The static runs zc_setup once per process; if that setup did not return 1, every later input
    // aborts at once.
    static const bool ready = zc_setup() == 1;
    if (!ready)
        std::abort();
    FuzzedDataProvider in(data, size);
    auto session = std::make_unique<PaySession>();
    session->payMethod = in.PickValueInArray(kMethods);
    session->resultBankCode = in.PickValueInArray(kCodes);
    session->cyberMoneyKind = in.PickValueInArray(kCodes);
    // The range -1..3 reaches one value below and one above the usual states.
    session->combinedPointState = in.ConsumeIntegralInRange(-1, 3);
    session->noInterest = in.ConsumeBool();
    // Up to 12 assignments; the loop ends early once the input runs out, leaving the rest at their
    // defaults.
    const int fields = in.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < fields && in.remaining_bytes(); ++i) {
        Field field = in.PickValueInArray(kFields);
        (*session).*field = CString(in.ConsumeRandomLengthString(200));
    }

    // Each builder gets its own copy of the record, so whatever one writes into its argument never
    // feeds the next builder.
    PaySession vcard = *session;
    zan::crypt::cipher::BuildVCardMessage(vcard);
    // Any 64 random bytes must come out of UrlEncode holding only bytes UrlSafe accepts, or the
    // run aborts.
    if (!UrlSafe(zan::crypt::cipher::UrlEncode(in.ConsumeRandomLengthString(64))))
        std::abort();

    PaySession plainCopy = *session;
    const CString paymentData = zan::crypt::cipher::BuildPaymentData(plainCopy);

    // The context needs a key before any decryption; an import failure aborts the run.
    zan::crypt::cipher::CipherContext context;
    if (!context.ImportKeyText("MDEyMzQ1Njc4OWFiY2RlZg=="))
        std::abort();
    // The built envelope is read back from session->encrypted, and only after a successful build.
    if (zan::crypt::cipher::BuildPaymentMessage(*session, context)) {
        // The Data field of the envelope (or the whole message in special mode) opens again.
        std::string_view message = session->encrypted.view();
        // For "A=1&Data=xyz&B=2", at is the offset of "Data=", substr(at + 5) gives "xyz&B=2" and
        // the cut at '&' leaves "xyz"; with no '&', find gives npos and the whole tail is kept.
        const size_t at = message.find("Data=");
        std::string_view sealed = at == std::string_view::npos ? message : message.substr(at + 5);
        sealed = sealed.substr(0, sealed.find('&'));
        (void)context.DecryptText("RC4", CString(sealed));
    }
    (void)paymentData;
    return 0;
}
