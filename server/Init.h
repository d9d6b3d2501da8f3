#pragma once
// `zanpay-server init DIR [--from BUILDOUT] [--force]`: makes a server folder.
//
//   DIR/merchants.ini        the merchants (sample ones; kept by --force)
//   DIR/services.ini         what the module services accept (kept by --force)
//   DIR/keys/                private halves and raw merchant keys, mode 0700/0600:
//                            plugin.key bank39.key PI2.priv PI2.pub
//                            <mid>.merchant <mid>.sealed <mid>.wrapped
//   DIR/cert/plugin.cert     the certificate of every method but the next
//   DIR/cert/bank39.cert     the certificate of the direct account transfer (bank 39)
//   DIR/special/PI2.priv.gz  the special-mode key (pass phrase 7350), packed
//   DIR/special/<mid>.gz     each merchant's key, RSA-encrypted for PI2, Base64, packed
//   DIR/files/<name>.gz      the modules (BUILDOUT/modules/*.dll, winscard.dll among
//                            them), the toolkit ZANcrypto10.dll and the sibling
//                            library ZANcrypt32.dll, packed as the client fetches them
//   DIR/files/ZANver41.tbl   the certificates' versions ([CERTIFICATE] 00, 39)
//
// A folder that holds merchants.ini is initialised: init refuses it unless
// --force, which makes every key, certificate and packed file anew (raising
// the certificates' versions, so that clients fetch the new ones) and keeps
// merchants.ini, services.ini, the ledger and the TLS files.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace zan::server {

struct InitOptions {
    std::filesystem::path dir;
    std::filesystem::path from;  // the build output folder
    bool force = false;
};

// The module files the client may fetch, as the build names them.
extern const std::vector<std::string> kModuleFiles;

// The sample merchants file, UTF-8.
std::string SampleMerchantsIni();

// The "certsinfo" text a merchant page announces for the versions in
// DIR/files/ZANver41.tbl, e.g. "00=1:39=1".
std::string CertsInfoOf(const std::filesystem::path& dir);

// Exit status: 0 made, 1 failed (a message on `err`), 2 refused (initialised).
int RunInit(const InitOptions& options, std::ostream& out, std::ostream& err);

}  // namespace zan::server
