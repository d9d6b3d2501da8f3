#include "crypt/cipher/CertificateStore.h"

#include <cstdlib>
#include <filesystem>

#include "crypt/cipher/CipherContext.h"
#include "crypt/cipher/FileFetch.h"
#include "fx/Files.h"
#include "fx/MachineRoot.h"
#include "fx/Profile.h"
#include "zan/Exports.h"
#include "zan/Records.h"

namespace zan::crypt::cipher {

namespace {

constexpr char kSpecialKeyFile[] = "PI2.priv";
constexpr char kSpecialPassPhrase[] = "7350";

// Set when the library is loaded and kept for the process. Made on first use:
// the library's start-up may run before the other statics are constructed.
CString& keyContainer()
{
    static CString path;
    return path;
}

CString defaultKeyContainer() { return fx::WindowsDirectory() + "/Application Data/Tovrand/KeyContainer"; }

CString versionTable() { return fx::SystemDirectory() + "/" + kVersionTable; }

// An existing file read whole, or nothing.
std::optional<std::string> readFile(const CString& path)
{
    if (!fx::FileExists(path))
        return std::nullopt;
    return fx::ReadFile(path);
}

// The file at `path`, fetched from `url` first when it is not there.
std::optional<std::string> openOrFetch(const CString& path, const CString& url)
{
    if (auto text = readFile(path))
        return text;
    if (!FetchFile(url, path))
        return std::nullopt;
    return readFile(path);
}

// A mid names a file in the Special folder: it must not reach outside it.
bool isPlainFileName(const CString& name)
{
    return !name.IsEmpty() && name.Find('/') < 0 && name.Find('\\') < 0 && name != "." && name != "..";
}

// The certificate code is the bank code for account transfers, else "00".
CString certificateCode(const PaySession& s) { return s.payMethod == "Account" ? s.resultBankCode : CString("00"); }

CString certificateFileName(const PaySession& s)
{
    if (s.payMethod == "Account" && s.resultBankCode == "39")
        return "bank" + s.resultBankCode + ".cert";
    return "plugin.cert";
}

bool runSpecialStep(CipherContext& context, const PaySession& s)
{
    CString special = CertificateDirectory() + "/Special";
    fx::CreateDirectory(special);
    if (!isPlainFileName(s.mid))
        return false;
    CString keyPath = special + "/" + kSpecialKeyFile;
    CString merchantPath = special + "/" + s.mid;
    if (!openOrFetch(keyPath, s.pluginUrl + "special/" + kSpecialKeyFile))
        return false;
    auto wrapped = openOrFetch(merchantPath, s.pluginUrl + "special/" + s.mid);
    // A text ends at its first NUL, as the file is read as text.
    if (!wrapped || CString(wrapped->c_str()).IsEmpty())
        return false;
    return context.UnwrapSpecialKey(keyPath, kSpecialPassPhrase, CString(wrapped->c_str()));
}

bool runNormalStep(CipherContext& context, const PaySession& s)
{
    CString path = CertificateDirectory() + "/" + certificateFileName(s);
    CheckCertificateVersion(s, path);
    auto pem = openOrFetch(path, s.pluginUrl + "cert/" + certificateFileName(s));
    if (!pem)
        return false;
    return context.GenerateSessionKey(*pem);
}

}  // namespace

void PrepareCertificateStore(const CString& libraryDirectory)
{
    CString path = fx::WindowsDirectory() + "/Application Data";
    fx::CreateDirectory(path);
    path += "/Tovrand";
    fx::CreateDirectory(path);
    path += "/KeyContainer";
    fx::CreateDirectory(path);
    keyContainer() = path;
    CString caDirectory = path + "/CACert";
    fx::CreateDirectory(caDirectory);
    fx::CreateDirectory(path + "/UserCert");

    if (libraryDirectory.IsEmpty())
        return;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(libraryDirectory.c_str(), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() < 2 || name.compare(name.size() - 2, 2, ".0") != 0 || !it->is_regular_file(ec))
            continue;
        fx::CopyFile(it->path().c_str(), (caDirectory + "/" + CString(name)), false);
    }
}

CString KeyContainerDirectory() { return keyContainer().IsEmpty() ? defaultKeyContainer() : keyContainer(); }

CString CertificateDirectory()
{
    CString path = KeyContainerDirectory() + "/ZANvelCert";
    fx::CreateDirectory(path);
    return path;
}

void CheckCertificateVersion(const PaySession& s, const CString& certificatePath)
{
    CString code = certificateCode(s);
    // The version stands three places after the code; a code that does not
    // occur reads from position 2. Past the end of "certsinfo" there is no
    // version: it reads as empty, which counts as 0.
    int position = s.certsInfo.Find(code) + 3;
    CString announced = position < s.certsInfo.GetLength() ? CString(s.certsInfo[position]) : CString();
    CString local = fx::ReadProfileString("CERTIFICATE", code, "", versionTable(), 260);
    if (local.IsEmpty() || std::atoi(local) < std::atoi(announced)) {
        fx::DeleteFile(certificatePath);
        fx::WritePrivateProfileString("CERTIFICATE", code, announced, versionTable());
    }
}

bool RunSessionKeyStep(CipherContext& context, PaySession& s)
{
    context.Reset();
    bool keyed = s.acceptMethod.Find("SPECIAL") >= 0 ? runSpecialStep(context, s) : runNormalStep(context, s);
    if (!keyed || context.EncryptedKeyText().IsEmpty())
        return false;
    s.sessionKey = context.EncryptedKeyText();
    return true;
}

}  // namespace zan::crypt::cipher
