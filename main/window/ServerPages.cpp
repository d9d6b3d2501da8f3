/*
 * Builds the payment server's page URLs from the plug-in URL's scheme and host, and the merchant
 * information request body that is posted to one of them.
 */
#include "main/window/ServerPages.h"

#include <string_view>

namespace zan::main {

CString ServerPageUrl(const CString& pluginUrl, const char* path)
{
    const std::string_view url = pluginUrl.view();
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos || scheme == 0)
        return {};
    const size_t hostStart = scheme + 3;
    // The host ends at the first '/', '?' or '#' after "://", or at the end of the URL, so a port
    // stays in the origin.
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (hostEnd == std::string_view::npos)
        hostEnd = url.size();
    if (hostEnd == hostStart)
        return {};
    std::string origin(url.substr(0, hostEnd));
    origin += path;
    return CString(origin);
}

CString MerchantInfoRequestBody(const CString& mid)
{
    std::string body = "mid=";
    body += mid.view();
    body += "&reserved=reserved";
    return CString(body);
}

}  // namespace zan::main
