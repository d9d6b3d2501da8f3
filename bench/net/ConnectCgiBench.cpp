// ConnectCgi in process against its peer: one call of the export on a fresh
// connection, as the library always makes it, and one raw libcurl POST of
// the same body on a fresh handle, both to the same loopback server. The
// calls alternate, so that both see the same machine; the medians and their
// ratio are printed (the export should cost at most 1.2 times the raw POST).

#include <curl/curl.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "TempMachineRoot.h"
#include "TestServer.h"
#include "fx/Library.h"
#include "zan/Exports.h"

namespace {

using Clock = std::chrono::steady_clock;

const char kBody[] = "mid=shop001&goodname=book&price=15000&currency=WON&buyername=tester&paymethod=Card";

size_t collect(char* bytes, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(bytes, size * count);
    return size * count;
}

std::string rawPost(const std::string& url)
{
    std::string reply;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, kBody);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return reply;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename F>
double micros(F&& f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 500;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    zantest::TestServer server;
    const std::string reply = "resultcode=00|paymethod=Card:Vcard:Account|optionflag=1|acceptoption=VERIFY:NOSELF|";
    server.Serve("/plugin/info.jsp", zantest::Reply::Ok(reply));
    const std::string url = server.Url("/plugin/info.jsp");

    // Loaded from a machine root, as its callers load it.
    zantest::TempMachineRoot root;
    root.install("ZANnet.dll");
    fx::Library net = fx::Library::Load((root.system32() + "/ZANnet.dll").c_str());
    auto connectCgi = net.Function<zan::ConnectCgiFn>("ConnectCgi");
    if (!connectCgi) {
        std::fprintf(stderr, "cannot load ZANnet.dll: %s\n", net.ErrorText().c_str());
        return 1;
    }
    auto viaExport = [&] {
        CString text;
        connectCgi(url.c_str(), kBody, &text, 3000);
        return text.str();
    };
    if (viaExport() != reply || rawPost(url) != reply) {
        std::fprintf(stderr, "the server's reply did not come back whole\n");
        return 1;
    }

    std::vector<double> exported, raw;
    for (int i = 0; i < rounds + 20; ++i) {
        const double a = micros(viaExport);
        const double b = micros([&] { rawPost(url); });
        if (i >= 20) {  // the first calls warm the caches
            exported.push_back(a);
            raw.push_back(b);
        }
    }
    const double e = median(exported), r = median(raw);
    std::printf("ConnectCgi in process, fresh connection: %8.1f us (median of %d)\n", e, rounds);
    std::printf("raw libcurl POST, fresh handle:          %8.1f us\n", r);
    std::printf("ratio %.2f (at most 1.20)\n", e / r);
    curl_global_cleanup();
    return 0;
}
