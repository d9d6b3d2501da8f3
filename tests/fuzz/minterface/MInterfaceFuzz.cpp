// Random sequences of MInterface calls on the installed ZANmain.dll: any
// command number, keys from the request and result tables (indexed ones with
// any number), random bytes as texts and values, multiple payments of any
// count. The payment window (command 4) is left out: it needs a person or
// an --auto script and a merchant server, which its own tests bring.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "../support/FuzzSupport.h"
#include "TempMachineRoot.h"
#include "fx/Library.h"
#include "zan/Exports.h"

namespace {

const char* const kKeys[] = {
    "acceptmethod", "bankapi",   "bankidinfo",    "buyeremail", "buyername",   "buyertel",   "cardcode",
    "cardcodebase", "cardquota", "certsinfo",     "checkmidurl", "currency",   "encrypted",  "encrypted_",
    "getinfo_url",  "goodname",  "gopaymethod",   "looppay",    "looppaycount", "mid",       "mid_",
    "mondex_url",   "nointerest", "paymethod",    "plugin_url", "pre_seccard", "price",      "price_",
    "quotabase",    "quotainterest", "realbankcode", "recvaddr", "recvname",   "recvpost",   "recvtel",
    "reqsign",      "reserved1", "reserved5",     "scardinfo",  "seccard",     "sessionkey", "sessionkey_",
    "sid",          "uid",       "wallet_url",    "resultcode", "",
};

struct Installed {
    zantest::TempMachineRoot root;
    fx::Library library;
    zan::MInterfaceFn call = nullptr;
    Installed()
    {
        zantest::AnswerBoxesByDefault();
        root.install("ZANmain.dll");
        library = fx::Library::Load((root.system32() + "/ZANmain.dll").c_str());
        call = library.Function<zan::MInterfaceFn>("MInterface");
        if (!call)
            std::abort();
    }
};

CString Key(FuzzedDataProvider& in)
{
    std::string key = in.PickValueInArray(kKeys);
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return CString(key);
    case 1: return CString(key + std::to_string(in.ConsumeIntegralInRange(-2, 1100)));
    case 2: return CString(in.ConsumeRandomLengthString(8) + key + in.ConsumeRandomLengthString(8));
    default: return CString(in.ConsumeRandomLengthString(24));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Installed* installed = new Installed();  // kept for the process: libFuzzer exits from anywhere
    FuzzedDataProvider in(data, size);
    while (in.remaining_bytes()) {
        int command = in.ConsumeIntegralInRange(-1, 10);
        if (command == -1)
            command = in.ConsumeIntegral<int>();
        if (command == 4)
            continue;
        CString text1 = command == 2 || command == 3 ? Key(in) : CString(in.ConsumeRandomLengthString(48));
        CString text2(in.ConsumeRandomLengthString(48));
        CString reply = installed->call(command, text1, text2);
        if (reply.GetLength() > 1 << 20)
            std::abort();
    }
    installed->call(1, CString(), CString());  // every sequence ends its payment
    return 0;
}
