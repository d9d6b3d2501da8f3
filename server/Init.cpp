/*
 * Sets up a demo server folder. RunInit checks the folder and the two required libraries, then
 * InitRun runs its steps in order, stopping at the first failure: folders, settings files, demo
 * certificates, the special-mode key with one sealed key per merchant, gzip packs of the built
 * modules, and the certificate version table. Every file goes through WriteFileAtomically, and
 * each failure leaves its reason in m_error for RunInit to print. The merchant book loaded by the
 * settings step is what the special-key step iterates.
 */
#include "server/Init.h"

#include <algorithm>
#include <ostream>

#include "server/Charset.h"
#include "server/DemoKeys.h"
#include "server/Files.h"
#include "server/IniFile.h"
#include "server/Merchants.h"
#include "server/ServerTexts.h"
#include "server/ServiceSettings.h"

namespace zan::server {

namespace fs = std::filesystem;

// packedFiles uses this list only to report modules that were not built.
const std::vector<std::string> kModuleFiles{"ZANcd.dll",   "KVPvcd41.dll", "ZANbank41.dll", "ZANbank.dll",
                                            "ZANneti.dll", "ZANsp.dll",    "ZANocb41.dll",  "ZANmdx41.dll",
                                            "winscard.dll", "ZANhp.dll",   "ZANnemo.dll"};

namespace {

// Passphrase under which the special-mode private key is stored, both in keys/ and in its packed
// copy under special/.
constexpr const char* kSpecialPassphrase = "7350";
// The certificates and the codes their versions are kept under.
struct CertificateName {
    const char* file;  // below keys/ (".key") and cert/ (".cert")
    // Key of the certificate's version under [CERTIFICATE] in ZANver41.tbl and in certsinfo.
    const char* code;
};
constexpr CertificateName kCertificates[] = {{"plugin", "00"}, {"bank39", "39"}};

// No issuer, CA flag or alt names: a self-signed certificate without extensions, valid the default
// number of days.
CertificateRequest DemoCertificate(EVP_PKEY* key, const char* name)
{
    CertificateRequest request;
    request.key = key;
    request.commonName = std::string(name) + " demo certificate";
    return request;
}

class InitRun {
public:
    // Options and stream are held by reference and must outlive the run.
    InitRun(const InitOptions& options, std::ostream& out) : m_o(options), m_out(out) {}

    bool Run()
    {
        // Folders come before anything written into them, and settings loads the merchant book
        // that specialKeys needs.
        return folders() && settings() && certificates() && specialKeys() && packedFiles() && versionTable();
    }
    const std::string& error() const { return m_error; }

private:
    bool write(const fs::path& path, std::string_view bytes, mode_t mode)
    {
        return WriteFileAtomically(path, bytes, mode, m_error);
    }
    bool fail(std::string why)
    {
        m_error = std::move(why);
        return false;
    }

    bool folders()
    {
        // keys/ is 0700 so others cannot list or open the private keys there.
        return MakeDirectory(m_o.dir, 0755, m_error) && MakeDirectory(m_o.dir / "keys", 0700, m_error) &&
               MakeDirectory(m_o.dir / "cert", 0755, m_error) && MakeDirectory(m_o.dir / "special", 0755, m_error) &&
               MakeDirectory(m_o.dir / "files", 0755, m_error);
    }

    bool settings()
    {
        // Existing settings files are kept, so init --force renews keys and files without losing
        // edited settings.
        if (!fs::exists(m_o.dir / "services.ini") && !write(m_o.dir / "services.ini", DefaultServicesIni(), 0644))
            return false;
        if (!fs::exists(m_o.dir / "merchants.ini") &&
            !write(m_o.dir / "merchants.ini", SampleMerchantsIni(), 0644))
            return false;
        auto book = MerchantBook::Load(m_o.dir / "merchants.ini", m_error);
        if (!book)
            return false;
        m_merchants = std::move(*book);
        return true;
    }

    bool certificates()
    {
        // Every run makes a new key and certificate for each entry, which is why versionTable
        // raises their versions.
        for (const CertificateName& c : kCertificates) {
            KeyPtr key = MakeRsaKey(2048);
            CertPtr cert = key ? MakeCertificate(DemoCertificate(key.get(), c.file)) : nullptr;
            const std::string keyPem = PrivateKeyPem(key.get());
            const std::string certPem = CertificatePem(cert.get());
            // A failed key gives a null certificate and a null gives an empty PEM, so this one
            // check covers every earlier failure.
            if (keyPem.empty() || certPem.empty())
                return fail(std::string("cannot make the ") + c.file + " certificate");
            if (!write(m_o.dir / "keys" / (std::string(c.file) + ".key"), keyPem, 0600) ||
                !write(m_o.dir / "cert" / (std::string(c.file) + ".cert"), certPem, 0644))
                return false;
        }
        return true;
    }

    bool specialKeys()
    {
        KeyPtr pi2 = MakeRsaKey(2048);
        const std::string privatePem = PrivateKeyPem(pi2.get(), kSpecialPassphrase);
        const std::string publicPem = PublicKeyPem(pi2.get());
        auto packedPrivate = Gzip(privatePem);
        if (privatePem.empty() || publicPem.empty() || !packedPrivate)
            return fail("cannot make the special-mode key");
        // Both copies of the private key are passphrase-encrypted; the gzip of it in special/ is
        // readable by all.
        if (!write(m_o.dir / "keys" / "PI2.priv", privatePem, 0600) ||
            !write(m_o.dir / "keys" / "PI2.pub", publicPem, 0644) ||
            !write(m_o.dir / "special" / "PI2.priv.gz", *packedPrivate, 0644))
            return false;
        // Per merchant: 16 random bytes as its key, sealed with the special-mode public key,
        // Base64-wrapped and gzipped into special/; the raw, sealed and wrapped forms stay in
        // keys/ with mode 0600.
        for (const auto& [mid, merchant] : m_merchants.all()) {
            auto key = RandomBytes(16);
            // A failed random source leaves `key` empty, which leaves `sealed` empty too, so one
            // check catches both.
            auto sealed = key ? RsaEncrypt(pi2.get(), *key) : std::nullopt;
            if (!sealed)
                return fail("cannot make the merchant key of " + mid);
            const std::string wrapped = Base64Lines(*sealed);
            auto packed = Gzip(wrapped);
            if (!packed)
                return fail("cannot pack the merchant key of " + mid);
            const fs::path keys = m_o.dir / "keys";
            if (!write(keys / (mid + ".merchant"), *key, 0600) || !write(keys / (mid + ".sealed"), *sealed, 0600) ||
                !write(keys / (mid + ".wrapped"), wrapped, 0600) ||
                !write(m_o.dir / "special" / (mid + ".gz"), *packed, 0644))
                return false;
        }
        return true;
    }

    bool pack(const fs::path& source, const std::string& name)
    {
        auto bytes = ReadWholeFile(source);
        if (!bytes)
            return fail(source.string() + ": cannot be read");
        auto packed = Gzip(*bytes);
        if (!packed)
            return fail(source.string() + ": cannot be packed");
        if (!write(m_o.dir / "files" / (name + ".gz"), *packed, 0644))
            return false;
        m_out << "packed files/" << name << ".gz\n";
        return true;
    }

    bool packedFiles()
    {
        // Old packs go first, so that a module no longer built is no longer served.
        std::error_code ec;
        // With the error code, a missing folder or a failed removal is ignored instead of
        // throwing.
        for (const auto& entry : fs::directory_iterator(m_o.dir / "files", ec))
            if (entry.path().extension() == ".gz")
                fs::remove(entry.path(), ec);
        // These two are required; RunInit checked that both exist before any step ran.
        for (const char* name : {"ZANcrypto10.dll", "ZANcrypt32.dll"})
            if (!pack(m_o.from / name, name))
                return false;
        std::vector<std::string> modules;
        // A missing modules folder gives an empty list rather than an error.
        for (const auto& entry : fs::directory_iterator(m_o.from / "modules", ec))
            if (entry.is_regular_file() && entry.path().extension() == ".dll")
                modules.push_back(entry.path().filename().string());
        // Sorting makes the packing order and output the same on every run.
        std::sort(modules.begin(), modules.end());
        for (const std::string& name : modules)
            if (!pack(m_o.from / "modules" / name, name))
                return false;
        // Only a report: a missing module does not fail init.
        for (const std::string& name : kModuleFiles)
            if (std::find(modules.begin(), modules.end(), name) == modules.end())
                m_out << "not built, not served: " << name << "\n";
        return true;
    }

    bool versionTable()
    {
        const fs::path table = m_o.dir / "files" / "ZANver41.tbl";
        // A missing or unparsable old table leaves this empty, so each version restarts at 1.
        IniFile previous;
        if (auto text = ReadWholeFile(table))
            if (auto parsed = ParseIni(*text); parsed.file)
                previous = *parsed.file;
        std::string out = "[CERTIFICATE]\n";
        for (const CertificateName& c : kCertificates) {
            // One digit, as the client reads it: a new certificate is one higher.
            const std::string old = previous.Get("CERTIFICATE", c.code, "0");
            // Only one digit is read: "3" becomes 4, "9" becomes 10 and is capped to 9, "12" or
            // "x" restarts at 1.
            int version = old.size() == 1 && old[0] >= '0' && old[0] <= '9' ? old[0] - '0' + 1 : 1;
            version = std::min(version, 9);
            out += std::string(c.code) + "=" + std::to_string(version) + "\n";
        }
        if (!write(table, out, 0644))
            return false;
        // Reads back the table just written, so the line shows the new versions, e.g.
        // "certsinfo=00=4:39=4".
        m_out << "certsinfo=" << CertsInfoOf(m_o.dir) << "\n";
        return true;
    }

    const InitOptions& m_o;
    std::ostream& m_out;
    std::string m_error;
    MerchantBook m_merchants;
};

// A text that cannot be converted becomes "?".
std::string Utf8(const char* cp949) { return Cp949ToUtf8(cp949).value_or("?"); }

}  // namespace

// Written only when merchants.ini is absent; the shop names are CP949 texts converted to UTF-8.
std::string SampleMerchantsIni()
{
    return "; The merchants of the demo payment server, one [merchant id] each.\n"
           "; option=1 offers only the methods of paymethod; acceptmethod is handed to\n"
           "; the modules (SPECIAL: the merchant's own key encrypts its payments, and its\n"
           "; requests must say SPECIAL in their acceptmethod too); name is the window's title.\n"
           "\n"
           "; Every method.\n"
           "[demo001]\n"
           "option=0\n"
           "paymethod=Card:Vcard:Account:ZANcard:OCBPoint:HPP:MDX:SEC:NEMO\n"
           "acceptmethod=VERIFY:NOSELF\n"
           "name=" + Utf8(texts::kShopEverything) + "\n"
           "url=about:blank\n"
           "payco=zanvel\n"
           "\n"
           "; Only card, ISP and mobile phone: the other buttons are disabled.\n"
           "[demo002]\n"
           "option=1\n"
           "paymethod=Card:Vcard:HPP\n"
           "acceptmethod=VERIFY:NOSELF\n"
           "name=" + Utf8(texts::kShopBooks) + "\n"
           "url=about:blank\n"
           "payco=zanvel\n"
           "\n"
           "; Card and OK Cashbag points; OCB offers point accumulation beside a card payment.\n"
           "[demo003]\n"
           "option=1\n"
           "paymethod=Card:Vcard:OCBPoint\n"
           "acceptmethod=VERIFY:NOSELF:OCB\n"
           "name=" + Utf8(texts::kShopPoints) + "\n"
           "url=about:blank\n"
           "payco=zanvel\n"
           "\n"
           "; Account transfer, Netimoney and securities, under the merchant's own key.\n"
           "[demo004]\n"
           "option=1\n"
           "paymethod=Account:ZANcard:SEC\n"
           "acceptmethod=VERIFY:NOSELF:SPECIAL\n"
           "name=" + Utf8(texts::kShopCyberMoney) + "\n"
           "url=about:blank\n"
           "payco=zanvel\n";
}

// Joins "code=version" for each certificate with ":", e.g. "00=2:39=2"; a missing table or entry
// counts as version 1.
std::string CertsInfoOf(const fs::path& dir)
{
    IniFile table;
    if (auto text = ReadWholeFile(dir / "files" / "ZANver41.tbl"))
        if (auto parsed = ParseIni(*text); parsed.file)
            table = *parsed.file;
    std::string info;
    for (const CertificateName& c : kCertificates) {
        if (!info.empty())
            info += ':';
        info += std::string(c.code) + "=" + table.Get("CERTIFICATE", c.code, "1");
    }
    return info;
}

// Returns 2 for an existing server folder without --force, 1 for a missing library or a failed
// step, 0 on success.
int RunInit(const InitOptions& options, std::ostream& out, std::ostream& err)
{
    // merchants.ini marks a folder as already initialised.
    if (fs::exists(options.dir / "merchants.ini") && !options.force) {
        err << "zanpay-server: " << options.dir.string()
            << " is already a server folder (init --force makes its keys and files anew)\n";
        return 2;
    }
    // Checked before any step, so a wrong --from fails before folders or keys are made.
    for (const char* name : {"ZANcrypto10.dll", "ZANcrypt32.dll"}) {
        if (!fs::is_regular_file(options.from / name)) {
            err << "zanpay-server: no " << name << " in " << options.from.string()
                << " (--from names the build output folder)\n";
            return 1;
        }
    }
    InitRun run(options, out);
    // Files of the steps before a failure stay in place, each of them whole.
    if (!run.Run()) {
        err << "zanpay-server: " << run.error() << "\n";
        return 1;
    }
    out << "initialised " << options.dir.string() << "\n";
    return 0;
}

}  // namespace zan::server
