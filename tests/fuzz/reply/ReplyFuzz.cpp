// The merchant information reply as the payment window reads it: values by
// key, the method settings, the prune of the method list, the button states
// and the gate for every method number.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "main/command/ReplyValue.h"
#include "main/window/ApplyMethodList.h"
#include "main/window/FirstMethod.h"
#include "main/window/MethodGate.h"
#include "main/window/MethodSettings.h"
#include "main/window/PruneMethodList.h"

using namespace zan::main;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const CString key(in.ConsumeRandomLengthString(24));
    const CString accept(in.ConsumeRandomLengthString(64));
    const CString forced(in.ConsumeRandomLengthString(16));
    const CString reply(in.ConsumeRemainingBytesAsString());

    // A value is always a piece of the reply.
    const CString value = GetReplyValue(reply, key);
    if (value.GetLength() > reply.GetLength() || reply.view().find(value.view()) == std::string_view::npos)
        std::abort();

    const MethodSettings settings = ReadMethodSettings(reply);
    // The prune only ever takes bytes out.
    const CString pruned = PruneMethodList(settings.methodList, accept);
    if (pruned.GetLength() > settings.methodList.GetLength())
        std::abort();
    for (ListMoment moment : {ListMoment::SetUp, ListMoment::AfterDownload})
        (void)ApplyMethodList(moment, pruned, settings.optionFlag);

    GateFacts facts;
    facts.forcedMethod = forced;
    facts.acceptText = accept;
    facts.methodList = pruned;
    facts.startMethod = FirstMethod(forced, value);
    for (MethodNumber number = -1; number <= 13; ++number) {
        (void)PointAccumulationShown(number, settings.optionFlag, accept);
        facts.loopPay = number % 2 == 0;
        GateAnswer answer = MethodGate(number, facts);
        if (answer.outcome == GateOutcome::Refused && answer.steps.empty())
            std::abort();  // a refusal always tells the window what to show
    }
    (void)ForcedMethodName(forced);
    return 0;
}
