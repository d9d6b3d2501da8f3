#pragma once
// The payment server's pages the window itself reads or opens: they live on
// the plug-in URL's own scheme, host and port.

#include "fx/CString.h"

namespace zan::main {

inline constexpr const char* kMerchantInfoPath = "/zanwallet/ZANwallet.jsp";
inline constexpr const char* kHelpPath = "/help/";

// "scheme://host[:port]" of `pluginUrl` followed by `path`; empty when the
// plug-in URL has no scheme or no host (nothing is asked or opened then).
CString ServerPageUrl(const CString& pluginUrl, const char* path);

// The merchant information request's body: mid=<mid>&reserved=reserved.
CString MerchantInfoRequestBody(const CString& mid);

}  // namespace zan::main
