// zanpay-native: the native messaging host a browser extension starts for a
// merchant's page. One connection is one payment session: each request is one
// MInterface call, texts converted between UTF-8 and code page 949 here.
//
// Standard output carries only the protocol. Anything else written to it in
// this process (a library's stray print) is sent to standard error instead,
// where the host's own diagnostics go too.
//
// Exit status: 0 at the end of input between messages; 1 when ZANmain.dll or
// the automation script cannot be loaded, or when a message could not be
// answered and the connection was closed (no id could be read, the input was
// cut short inside a message, or the reader went away). Whenever the payment
// is still open at that point, it is released first with command 1.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "fx/Codepage.h"
#include "host/Automation.h"
#include "host/HostLibrary.h"
#include "host/NativeMessage.h"

namespace zan::host::native {

namespace {

class Session {
public:
    Session(const HostLibrary& library, int out) : m_library(library), m_out(out) {}
    ~Session() { Release(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Answers one message; false when the connection must be closed.
    bool Answer(const std::string& message)
    {
        const Request request = ParseRequest(message);
        if (!request.id) {
            std::fprintf(stderr, "zanpay-native: a message without a readable id (not a JSON object with an "
                                 "integer \"id\"); closing the connection\n");
            return false;
        }
        if (!request.error.empty())
            return send(ErrorMessage(*request.id, request.error));

        CString reply = call(request.command, fx::Utf8ToCp949(request.text1), fx::Utf8ToCp949(request.text2));
        std::string answer = ReplyMessage(*request.id, fx::Cp949ToUtf8(reply.view()));
        if (answer.size() > kMaxMessageBytes)
            answer = ErrorMessage(*request.id, "the reply is over the message limit of " +
                                                   std::to_string(kMaxMessageBytes) + " bytes");
        return send(answer);
    }

    // Ends the payment the browser left open, with a line on stderr that
    // carries the library's answer.
    void Release()
    {
        if (!m_open)
            return;
        CString reply = call(1, "", "");
        std::fprintf(stderr, "zanpay-native: released the open payment (command 1: %s)\n",
                     fx::Cp949ToUtf8(reply.view()).c_str());
    }

private:
    CString call(int command, const std::string& text1, const std::string& text2)
    {
        // Command 0 opens the payment whatever it answers; command 1 closes it.
        if (command == 0)
            m_open = true;
        else if (command == 1)
            m_open = false;
        return m_library.Call(command, CString(text1.c_str()), CString(text2.c_str()));
    }

    bool send(const std::string& body)
    {
        if (WriteAll(m_out, Frame(body)))
            return true;
        std::fprintf(stderr, "zanpay-native: the reader of standard output has gone\n");
        return false;
    }

    const HostLibrary& m_library;
    int m_out;
    bool m_open = false;
};

// Keeps the protocol's descriptor to itself and points standard output at
// standard error. Answers the protocol's descriptor, or -1.
int takeStandardOutput()
{
    std::fflush(stdout);
    const int out = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (out < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return -1;
    return out;
}

int run()
{
    // A reader that goes away is an ordinary end; the payment is released.
    std::signal(SIGPIPE, SIG_IGN);
    const int out = takeStandardOutput();
    if (out < 0) {
        std::perror("zanpay-native: standard output");
        return 1;
    }

    std::string why;
    auto library = HostLibrary::Open("", why);
    if (!library) {
        std::fprintf(stderr, "zanpay-native: %s\n", why.c_str());
        return 1;
    }
    // Without a script the windows are the buyer's to answer (and, with no
    // display, the runtime cancels them); with one, it answers them.
    std::unique_ptr<Automation> automation;
    if (const char* script = std::getenv("ZANVEL_AUTO"); script && *script) {
        automation = std::make_unique<Automation>(false, stderr);
        if (!automation->LoadScript(script, why)) {
            std::fprintf(stderr, "zanpay-native: ZANVEL_AUTO: %s\n", why.c_str());
            return 1;
        }
    }

    Session session(*library, out);
    while (auto message = ReadMessage(STDIN_FILENO, why))
        if (!session.Answer(*message))
            return 1;
    if (!why.empty()) {
        std::fprintf(stderr, "zanpay-native: %s; closing the connection\n", why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

}  // namespace zan::host::native

int main(int argc, char** argv)
{
    // The browser passes the extension's origin (and on some systems a
    // window handle) as arguments; they change nothing here.
    (void)argc;
    (void)argv;
    return zan::host::native::run();
}
