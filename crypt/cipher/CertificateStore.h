#pragma once
// Where certificates and keys lie on the buyer's machine, below the Windows
// directory:
//   Application Data/Tovrand/KeyContainer         the key container
//     CACert/       CA certificates "*.0", seeded from the library's folder
//     UserCert/
//     ZANvelCert/   method certificates: plugin.cert, bank<code>.cert, taxcert.pem
//       Special/    PI2.priv and one merchant key file per mid
// Missing certificates and keys are fetched below the plug-in base URL
// through ZANnet's GetFile.

#include "fx/CString.h"

struct PaySession;

namespace zan::crypt::cipher {

class CipherContext;

// Creates the directories and copies the "*.0" files of `libraryDirectory`
// into CACert (an empty directory skips the copy). Keeps the key-container
// path for the process. Failures are ignored: they show later as a failed
// open or fetch.
void PrepareCertificateStore(const CString& libraryDirectory);

// The key container, as prepared (or as it would be).
CString KeyContainerDirectory();
// KeyContainer/ZANvelCert, created when missing.
CString CertificateDirectory();

// Brings the certificate of the session's method up to the version that
// "certsinfo" announces: a missing or older local version deletes the file
// and records the announced one in the version table.
void CheckCertificateVersion(const PaySession& session, const CString& certificatePath);

// The session key of a payment run: a new key under the method's server
// certificate, or in special mode the merchant's key. Stores the encrypted
// key text in session.sessionKey. False on any failure.
bool RunSessionKeyStep(CipherContext& context, PaySession& session);

}  // namespace zan::crypt::cipher
