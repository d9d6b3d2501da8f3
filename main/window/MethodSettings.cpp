#include "main/window/MethodSettings.h"

#include "main/command/DecimalNumber.h"
#include "main/command/ReplyValue.h"

namespace zan::main {

MethodSettings ReadMethodSettings(const CString& reply)
{
    MethodSettings settings;
    if (reply.IsEmpty())
        return settings;
    settings.fromReply = true;
    settings.optionText = GetReplyValue(reply, "option");
    // Read as atoi reads it: a value that is no number, or does not start
    // with one, is 0 and so never switches the list's enforcement on.
    settings.optionFlag = ReadDecimal(settings.optionText.c_str());
    CString list = GetReplyValue(reply, "paymethod");
    if (!list.IsEmpty())
        settings.methodList = list;
    CString accept = GetReplyValue(reply, "acceptmethod");
    if (!accept.IsEmpty())
        settings.acceptOptions = accept;
    return settings;
}

}  // namespace zan::main
