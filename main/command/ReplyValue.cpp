#include "main/command/ReplyValue.h"

namespace zan::main {

CString GetReplyValue(const CString& reply, const CString& key)
{
    int at = reply.Find(key.c_str());
    if (at < 0)
        return CString();
    CString tail = reply.Mid(at);
    int bar = tail.Find('|');
    int eq = tail.Find('=');
    // The cut is clamped: no "=" starts at the beginning, a "|" before the
    // "=" gives a negative length and so the empty text.
    if (bar >= 0)
        return tail.Mid(eq + 1, bar - eq - 1);
    return tail.Mid(eq + 1);
}

}  // namespace zan::main
