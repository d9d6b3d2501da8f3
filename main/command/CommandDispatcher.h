#pragma once
// Routes one MInterface call to its command. It holds no state of its own:
// every command works on the library's SessionState.

#include "fx/CString.h"
#include "main/command/SessionState.h"

namespace zan::main {

class CommandDispatcher {
public:
    explicit CommandDispatcher(SessionState& state) : m_state(state) {}
    // Only the low 16 bits of `command` count, read as a signed number.
    CString Dispatch(int command, const CString& text1, const CString& text2);

private:
    bool startSession(const CString& pluginUrl);
    void endSession();
    CString setParameter(const CString& key, const CString& value);
    CString getResult(const CString& key);
    CString runPayment();
    CString walletOperation(int operation);
    bool refuseWhenClosed();

    SessionState& m_state;
};

}  // namespace zan::main
