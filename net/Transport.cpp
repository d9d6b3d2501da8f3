#include "net/Transport.h"

#include <cstdlib>

namespace zannet {

bool AppendHeader(CurlList& list, const char* line)
{
    curl_slist* grown = curl_slist_append(list.get(), line);
    if (!grown)
        return false;
    list.release();
    list.reset(grown);
    return true;
}

namespace {
const char* caBundleFromEnvironment()
{
    for (const char* name : {"ZANVEL_CA_BUNDLE", "CURL_CA_BUNDLE", "SSL_CERT_FILE"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return nullptr;
}
}  // namespace

CURLcode ConfigureTransport(CURL* curl, const char* url, char* errorText)
{
    errorText[0] = '\0';
    CURLcode rc = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK)
            rc = curl_easy_setopt(curl, option, value);
    };
    set(CURLOPT_ERRORBUFFER, errorText);
    set(CURLOPT_URL, url ? url : "");
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_DEFAULT_PROTOCOL, "http");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (const char* bundle = caBundleFromEnvironment())
        set(CURLOPT_CAINFO, bundle);
    return rc;
}

CString TransferErrorText(CURLcode code, const char* errorText)
{
    if (errorText && *errorText)
        return CString(errorText);
    return CString(curl_easy_strerror(code));
}

}  // namespace zannet
