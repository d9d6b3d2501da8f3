#pragma once
// Fetches one file from the payment server through ZANnet's GetFile, loaded
// from the system directory for the one call. False when the library or its
// export is missing, or GetFile answers 0 (it has told the buyer why).

#include "fx/CString.h"

namespace zan::crypt::cipher {

bool FetchFile(const CString& url, const CString& localPath);

}  // namespace zan::crypt::cipher
