// The form exchange against a loopback server that answers with the
// fuzzer's bytes: any status, with or without a length, whole or cut. A
// whole 200 reply must come back as the 100-byte piece rule reads the body.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <mutex>

#include "../support/FuzzSupport.h"
#include "TestServer.h"
#include "net/CgiExchange.h"

namespace {

struct Served {
    std::mutex lock;
    zantest::Reply reply;
};

Served& served()
{
    static Served s;
    return s;
}

zantest::TestServer& server()
{
    static zantest::TestServer* s = [] {
        zantest::AnswerBoxesByDefault();
        auto* made = new zantest::TestServer();  // lives as long as the process: libFuzzer exits from anywhere
        made->Handle("/cgi", [](const zantest::Request&) {
            std::lock_guard guard(served().lock);
            return served().reply;
        });
        return made;
    }();
    return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string url = server().Url("/cgi");
    FuzzedDataProvider in(data, size);
    static const int kStatuses[] = {200, 200, 200, 201, 404, 500};
    zantest::Reply reply;
    reply.status = in.PickValueInArray(kStatuses);
    reply.announceLength = in.ConsumeBool();
    const bool cut = in.ConsumeBool();
    const size_t cutAfter = in.ConsumeIntegral<uint16_t>();
    const std::string form = in.ConsumeRandomLengthString(64);
    reply.body = in.ConsumeRemainingBytesAsString();
    if (cut && cutAfter < reply.body.size())
        reply.cutAfter = cutAfter;
    {
        std::lock_guard guard(served().lock);
        served().reply = reply;
    }

    const CString text = zan::net::ExchangeCgi(url.c_str(), form.c_str(), 2000);

    if (reply.status == 200 && !reply.cutAfter) {
        zan::net::ReplyCollector expected;
        expected.Add(reply.body.data(), reply.body.size());
        expected.Finish();
        CString trimmed = expected.Text();
        trimmed.Trim();
        if (text != trimmed)
            std::abort();
    } else if (reply.status != 200 && !reply.cutAfter && !text.IsEmpty()) {
        std::abort();  // a failed status leaves the reply empty
    }
    return 0;
}
