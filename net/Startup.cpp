#include "net/Startup.h"

#include <curl/curl.h>

#include "fx/MessageBox.h"
#include "fx/Resources.h"
#include "net/res/Resources.h"

namespace zan::net {

namespace {

bool g_started = false;

// libcurl's global set-up (sockets, TLS) stands where the platform's socket
// start-up stood. Loading a shared object cannot be refused from inside, so a
// failure is shown once here and every export then declines its work.
__attribute__((constructor)) void startNetwork()
{
    g_started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!g_started) {
        fx::ModuleGuard guard(Resources());
        fx::AfxMessageBox(StringResource(kSocketsFailedText), fx::MB_OK);
    }
}

__attribute__((destructor)) void stopNetwork()
{
    if (g_started)
        curl_global_cleanup();
}

}  // namespace

bool NetworkStarted() { return g_started; }

}  // namespace zan::net
