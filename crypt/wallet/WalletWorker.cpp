/*
 * Carries out the wallet operations of one payment. UnlockWallet finds the owner's folder and
 * copies its paths into the session. It then either creates a wallet, with a new key text stored
 * in a check line encrypted under the new password, or recovers the key text by decrypting that
 * line with the entered password. SaveToWallet and LoadFromWallet encrypt and decrypt buyer values
 * with the key text kept in the session. Dialogs that ask for input run without the folder lock,
 * which is taken only around file reads and writes.
 */
#include "crypt/wallet/WalletWorker.h"

#include <array>
#include <optional>

#include "crypt/cipher/KeyText.h"
#include "crypt/wallet/AliasDialogs.h"
#include "crypt/wallet/AliasRule.h"
#include "crypt/wallet/PasswordCheckFile.h"
#include "crypt/wallet/PasswordDialogs.h"
#include "crypt/wallet/UserInfoFile.h"
#include "crypt/wallet/WalletLock.h"
#include "crypt/wallet/WalletTexts.h"
#include "fx/MessageBox.h"
#include "zan/Records.h"

namespace zan::crypt::wallet {

namespace {

using texts::kAliasTaken;
using texts::kNothingSaved;
using texts::kNotWritten;
using texts::kRenewPrompt;
using texts::kSaved;
using texts::kTooLong;
using texts::kWrongPassword;

static_assert(std::size(texts::kFieldLabels) == kBuyerFieldCount, "a label for every buyer field");
constexpr const auto& kFieldLabels = texts::kFieldLabels;

// Lists the fields in the order of kBuyerFieldKeys and kFieldLabels, so index i names the same
// field in all three; the static_assert above checks only the count.
std::array<CString*, kBuyerFieldCount> buyerFields(BuyerInfo& buyer)
{
    return {&buyer.buyerName, &buyer.buyerTel, &buyer.buyerEmail, &buyer.recvName,
            &buyer.recvTel,   &buyer.recvPost, &buyer.recvAddr};
}

// Lets a stored value and its re-encryption be compared with every \n and \r removed from both.
CString withoutLineBreaks(const CString& text)
{
    CString out(text);
    out.Replace("\n", "");
    out.Replace("\r", "");
    return out;
}

// Decrypts a stored value. The cipher answers an empty text both for an empty
// value and for one that does not decrypt under this key; encryption under a
// key text is deterministic, so the value is genuine exactly when it encrypts
// back to what was stored.
bool decryptStored(const CString& keyText, const CString& stored, CString& plain)
{
    CString value, again;
    if (!cipher::DecryptWithKeyText(keyText, stored, value) || !cipher::EncryptWithKeyText(keyText, value, again))
        return false;
    if (withoutLineBreaks(again) != withoutLineBreaks(stored))
        return false;
    plain = value;
    return true;
}

// The check line is the marker followed by the wallet key text, encrypted under the password;
// enterPassword judges a password right when decryption starts with the marker. An empty
// encryption counts as a failure through ok.
CString checkLine(const CString& password, const CString& keyText, bool& ok)
{
    CString line;
    ok = cipher::EncryptWithKeyText(password, CString(kPasswordMarker) + keyText, line) && !line.IsEmpty();
    return line;
}

}  // namespace

int WalletWorker::UnlockWallet()
{
    auto place = PrepareWalletPlace(m_session.walletOwner);
    if (!place)
        return 0;
    m_place = *place;
    m_session.passwordCheckPath = m_place.passwordCheckPath;
    m_session.payInfoPath = m_place.payInfoPath;
    m_session.userInfoPath = m_place.userInfoPath;

    // When no check line can be read, the wallet is created as new.
    if (!ReadPasswordCheckLine(m_place.passwordCheckPath))
        return createWallet();
    // The key text stays in the session, so a second operation in the same payment opens without a
    // dialog.
    if (!m_session.walletKeyText.IsEmpty())
        return 1;
    return enterPassword();
}

int WalletWorker::createWallet()
{
    PasswordSetDialog dialog(m_session);
    if (dialog.DoModal() != fx::IDOK)
        return 0;
    // The key text and its check line are ready before the lock is taken, so the lock covers only
    // the file creation.
    CString keyText;
    cipher::NewKeyText(keyText);
    bool ok = false;
    CString line = checkLine(m_session.walletPassword, keyText, ok);
    if (!ok)
        return 0;
    CreateResult created;
    {
        WalletLock lock(m_place.directory);
        if (!lock.Held())
            return 0;
        created = CreatePasswordCheckFile(m_place.passwordCheckPath, line);
    }
    switch (created) {
    case CreateResult::Created:
        // Only now: a key text that never reached the disk must not encrypt anything.
        m_session.walletKeyText = keyText;
        return 1;
    case CreateResult::AlreadyExists:
        // Another process made this wallet meanwhile; its password opens it.
        m_session.walletKeyText.Empty();
        return enterPassword();
    case CreateResult::Failed:
        break;
    }
    return 0;
}

// Loops until a password decrypts the check line to text starting with the marker, or the dialog
// ends any other way. The check file is read again each round, so it reflects any write made since
// the previous round.
int WalletWorker::enterPassword()
{
    for (;;) {
        PasswordEntryDialog dialog(m_session);
        int end = dialog.DoModal();
        // kChangeRequest also unlocks first and then asks for a new password.
        if (end != fx::IDOK && end != kChangeRequest)
            return 0;
        auto line = ReadPasswordCheckLine(m_place.passwordCheckPath);
        if (!line)
            return 0;
        CString plain;
        if (!cipher::DecryptWithKeyText(m_session.walletPassword, *line, plain))
            return 0;  // an empty password cannot open anything
        // A password that decrypts without error but not to the marker is wrong: it is cleared and
        // the dialog shown again.
        if (plain.Left(kMarkerLength) != kPasswordMarker) {
            m_session.walletPassword.Empty();
            fx::AfxMessageBox(kWrongPassword, fx::MB_OK | fx::MB_ICONSTOP);
            continue;
        }
        m_session.walletKeyText = plain.Mid(kMarkerLength);
        return end == kChangeRequest ? renewPassword() : 1;
    }
}

int WalletWorker::renewPassword()
{
    PasswordSetDialog dialog(m_session, kRenewPrompt);
    if (dialog.DoModal() != fx::IDOK)
        return 0;
    // The wallet key text stays the same, so everything saved stays readable.
    bool ok = false;
    CString line = checkLine(m_session.walletPassword, m_session.walletKeyText, ok);
    if (!ok)
        return 0;
    // The lock is held only around the replacement; the dialog above ran without it.
    WalletLock lock(m_place.directory);
    return lock.Held() && ReplacePasswordCheckFile(m_place.passwordCheckPath, line) ? 1 : 0;
}

int WalletWorker::SaveToWallet()
{
    AliasInputDialog input;
    if (input.DoModal() != fx::IDOK)
        return 0;
    CString alias = input.Alias();
    m_buyer.alias = alias;

    // Every value is encrypted and measured before anything is written, so a
    // value that could not be read back never leaves a half-saved alias.
    BuyerValues stored;
    auto fields = buyerFields(m_buyer);
    for (int i = 0; i < kBuyerFieldCount; ++i) {
        CString encrypted;
        // An empty encryption is refused too, because LoadFromWallet skips an empty stored value
        // as missing.
        if (!cipher::EncryptWithKeyText(m_session.walletKeyText, *fields[size_t(i)], encrypted) ||
            encrypted.IsEmpty())
            return 0;
        stored[size_t(i)] = ToStoredForm(encrypted);
        // The stored form must fit in what ReadValue's read returns (kWalletReadLimit - 1 bytes)
        // so it can be read back whole; the message names the field by its label.
        if (stored[size_t(i)].GetLength() > kWalletReadLimit - 1) {
            CString message;
            message.Format(kTooLong, kFieldLabels[size_t(i)]);
            fx::AfxMessageBox(message, fx::MB_OK | fx::MB_ICONEXCLAMATION);
            return 0;
        }
    }

    UserInfoFile file(m_place.userInfoPath);
    CString confirmed;  // an alias the person agreed to overwrite
    // Each round looks the alias up under the lock and writes only when it is new or the person
    // agreed to overwrite exactly this alias; index is then the entry to reuse, or empty for a new
    // entry after the last.
    for (;;) {
        std::optional<int> index;
        {
            WalletLock lock(m_place.directory);
            if (!lock.Held())
                return 0;
            index = file.FindAlias(alias);
            // confirmed must equal the alias exactly, while FindAlias ignores case, so a different
            // alias entered later is asked about again.
            if (!index || confirmed == alias) {
                if (!file.SaveDetails(alias, stored, index)) {
                    fx::AfxMessageBox(kNotWritten, fx::MB_OK | fx::MB_ICONSTOP);
                    return 0;
                }
                break;
            }
        }
        // Asked without the lock held; the list is read again afterwards.
        if (fx::AfxMessageBox(kAliasTaken, fx::MB_YESNO | fx::MB_ICONQUESTION) == fx::IDYES) {
            // Yes only records the agreement; the next round looks the alias up again under the
            // lock, since the list may have changed while the box was open.
            confirmed = alias;
            continue;
        }
        // No asks for another alias and starts the lookup over with it.
        AliasInputDialog again;
        if (again.DoModal() != fx::IDOK)
            return 0;
        alias = again.Alias();
        m_buyer.alias = alias;
    }

    CString message;
    message.Format(kSaved, alias.c_str());
    fx::AfxMessageBox(message, fx::MB_OK | fx::MB_ICONINFORMATION);
    return 1;
}

int WalletWorker::LoadFromWallet()
{
    UserInfoFile file(m_place.userInfoPath);
    if (!file.Readable()) {
        fx::AfxMessageBox(kNothingSaved, fx::MB_OK | fx::MB_ICONINFORMATION);
        return 0;
    }
    AliasChoiceDialog choice(m_place.userInfoPath);
    if (choice.DoModal() != fx::IDOK)
        return 0;
    CString alias = choice.Alias();
    m_buyer.alias = alias;

    // Empty stored values are skipped and leave their field unchanged; a value that fails the
    // genuineness check ends the load with 0, with the fields before it already filled.
    auto fields = buyerFields(m_buyer);
    for (int i = 0; i < kBuyerFieldCount; ++i) {
        CString stored = file.ReadValue(alias, kBuyerFieldKeys[size_t(i)]);
        if (stored.IsEmpty())
            continue;
        if (!decryptStored(m_session.walletKeyText, stored, *fields[size_t(i)]))
            return 0;
    }
    // The alias is marked as current under the lock; a lock or write failure there leaves the
    // result at 1.
    WalletLock lock(m_place.directory);
    if (lock.Held())
        file.WriteCurrent(alias);
    return 1;
}

}  // namespace zan::crypt::wallet
