// zanpay-native as a browser runs it: a child process with pipes for its
// standard input and output, speaking length-prefixed JSON, against a
// temporary machine root.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "RunZanpay.h"
#include "TempMachineRoot.h"
#include "fx/Files.h"

extern char** environ;

namespace {

// "김철수" in UTF-8 and in code page 949.
const std::string kNameUtf8 = "\xea\xb9\x80\xec\xb2\xa0\xec\x88\x98";
const std::string kNameCp949 = "\xb1\xe8\xc3\xb6\xbc\xf6";

std::string frame(const std::string& body)
{
    const uint32_t length = static_cast<uint32_t>(body.size());
    std::string out(sizeof length, '\0');
    std::memcpy(out.data(), &length, sizeof length);
    return out + body;
}

std::string header(uint32_t length) { return frame("").replace(0, 4, reinterpret_cast<const char*>(&length), 4); }

struct NativeRun {
    int status = -1;
    std::vector<std::string> messages;  // the bodies on standard output, in order
    std::string trailing;               // bytes after the last whole message
    std::string err;
};

// Splits standard output into messages, as the browser reads them.
void splitMessages(const std::string& out, NativeRun& run)
{
    size_t at = 0;
    while (out.size() - at >= 4) {
        uint32_t length = 0;
        std::memcpy(&length, out.data() + at, 4);
        if (out.size() - at - 4 < length)
            break;
        run.messages.push_back(out.substr(at + 4, length));
        at += 4 + length;
    }
    run.trailing = out.substr(at);
}

// Runs zanpay-native with `input` written to its standard input through a
// pipe, which is then closed; both pipes are served together so that
// neither side can block the other.
NativeRun native(const std::string& input, const std::string& autoScript = "")
{
    int in[2], out[2];
    EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    const std::string errFile = std::string(std::getenv("TMPDIR")) + "/native.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ZANVEL_AUTO=", 12) != 0)
            env.emplace_back(*e);
    if (!autoScript.empty())
        env.push_back("ZANVEL_AUTO=" + autoScript);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = zantest::TempMachineRoot::buildOutputDir() + "/zanpay-native";
    std::string origin = "chrome-extension://abcdefghijklmnopabcdefghijklmnop/";
    char* argv[] = {program.data(), origin.data(), nullptr};

    NativeRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    EXPECT_EQ(spawned, 0);
    if (spawned != 0) {
        close(in[1]);
        close(out[0]);
        return run;
    }

    std::string output;
    size_t written = 0;
    int toChild = in[1];
    if (input.empty()) {
        close(toChild);
        toChild = -1;
    }
    for (;;) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {toChild, POLLOUT, 0}};
        if (poll(fds, toChild >= 0 ? 2 : 1, -1) < 0)
            break;
        if (toChild >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t put = write(toChild, input.data() + written, input.size() - written);
            if (put > 0)
                written += static_cast<size_t>(put);
            if (put < 0 || written == input.size()) {  // done, or the host stopped reading
                close(toChild);
                toChild = -1;
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            char buffer[65536];
            ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            output.append(buffer, static_cast<size_t>(got));
        }
    }
    if (toChild >= 0)
        close(toChild);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    splitMessages(output, run);
    run.err = fx::ReadFile(errFile.c_str()).value_or("");
    return run;
}

std::string call(int id, const std::string& callJson)
{
    return frame("{\"id\":" + std::to_string(id) + ",\"call\":" + callJson + "}");
}

std::string reply(int id, const std::string& text)
{
    return "{\"id\":" + std::to_string(id) + ",\"reply\":\"" + text + "\"}";
}

class NativeHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        zantest::Outcome install = zantest::zanpay(root, {"install", "--root", root.path()});
        ASSERT_EQ(install.status, 0) << install.err;
    }
    zantest::TempMachineRoot root;
};

TEST_F(NativeHost, KoreanTextsGoThroughAPaymentAsCodePage949)
{
    // The test cipher library logs the buyer record it is handed by the
    // wallet command: the bytes the system itself holds.
    root.install("testlibs/ZANcrypt32/ZANcrypt32.dll");
    NativeRun run = native(call(1, "[0,\"http://127.0.0.1/plugin/\"]") +
                           call(2, "[2,\"buyername\",\"" + kNameUtf8 + "\"]") +
                           call(3, "[8]") +
                           call(4, "[3,\"buyername\"]") +
                           call(5, "[3,\"recvname\",\"\"]") +
                           call(6, "[1]"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.messages, (std::vector<std::string>{reply(1, "SUCCESS"), reply(2, "SUCCESS"), reply(3, "SUCCESS"),
                                                      reply(4, kNameUtf8), reply(5, ""), reply(6, "SUCCESS")}));
    EXPECT_EQ(run.trailing, "");
    auto log = fx::ReadFile((root.path() + "/testlibs.log").c_str()).value_or("");
    EXPECT_NE(log.find("buyer.buyerName\t" + kNameCp949 + "\n"), std::string::npos) << log;
}

TEST_F(NativeHost, EscapedTextsArriveAsThemselves)
{
    // JSON escapes are undone before the library sees a text and made again
    // in the reply; a character code page 949 lacks arrives as "?" bytes.
    NativeRun run = native(call(1, "[0,\"h\"]") + call(2, "[2,\"recvname\",\"a\\\"b\\\\c\\u0001\"]") +
                           call(3, "[3,\"recvname\"]") + call(4, "[2,\"recvaddr\",\"\\u00ff\"]") +
                           call(5, "[3,\"recvaddr\"]"));
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.messages.size(), 5u);
    EXPECT_EQ(run.messages[2], reply(3, "a\\\"b\\\\c\\u0001"));
    EXPECT_EQ(run.messages[4], reply(5, "??"));  // U+00FF has no code page 949 form
}

// Each malformed request follows an opened payment and carries a call that
// would store "reached"; the command 3 after it shows whether anything did.
TEST_F(NativeHost, MalformedRequestsAreAnsweredWithAnErrorAndReachNothing)
{
    struct Case {
        const char* body;
        const char* error;
    };
    const Case cases[] = {
        {R"({"id":7,"call":[2,"recvname","reached"],"extra":1})", R"(unknown field \"extra\")"},
        {R"({"id":7})", R"(missing field \"call\")"},
        {R"({"id":7,"call":"2"})", R"(\"call\" is not an array of a command and at most two texts)"},
        {R"({"id":7,"call":[]})", R"(\"call\" is not an array of a command and at most two texts)"},
        {R"({"id":7,"call":[2,"recvname","reached","more"]})",
         R"(\"call\" is not an array of a command and at most two texts)"},
        {R"({"id":7,"call":["2","recvname","reached"]})", R"(\"call\": the command is not an integer)"},
        {R"({"id":7,"call":[2.0,"recvname","reached"]})", R"(\"call\": the command is not an integer)"},
        {R"({"id":7,"call":[4294967298,"recvname","reached"]})", R"(\"call\": the command is out of range)"},
        {R"({"id":7,"call":[2,3,"reached"]})", R"(\"call\": text1 is not a string)"},
        {R"({"id":7,"call":[2,"recvname",null]})", R"(\"call\": text2 is not a string)"},
        {R"({"id":7,"call":[2,"recvname","reach\u0000ed"]})", R"(\"call\": text2 contains a NUL character)"},
    };
    for (const Case& c : cases) {
        NativeRun run = native(call(1, "[0,\"h\"]") + frame(c.body) + call(2, "[3,\"recvname\"]"));
        EXPECT_EQ(run.status, 0) << c.body << "\n" << run.err;
        EXPECT_EQ(run.messages, (std::vector<std::string>{reply(1, "SUCCESS"),
                                                          std::string("{\"id\":7,\"error\":\"") + c.error + "\"}",
                                                          reply(2, "")}))
            << c.body;
    }
}

TEST_F(NativeHost, IdsAreEchoedAsTheyCame)
{
    NativeRun run = native(frame(R"({"call":[5],"id":-5})") + frame(R"({"id":18446744073709551615,"call":[5]})"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.messages, (std::vector<std::string>{R"({"id":-5,"reply":"SUCCESS"})",
                                                      R"({"id":18446744073709551615,"reply":"SUCCESS"})"}));
}

// A message without a readable id cannot be answered: the connection closes
// (exit status 1) after the answers already given, and the call it carried
// never runs. Without a payment open, a command 2 that ran would show the
// "Not Initialized." box, which headless the runtime reports on stderr.
TEST_F(NativeHost, UnreadableMessagesCloseTheConnectionUnanswered)
{
    const std::string before = call(1, "[5]");
    const std::string after = call(2, "[5]");
    struct Case {
        const char* name;
        std::string input;
    };
    const Case cases[] = {
        {"not JSON", frame(R"({"id":7,"call":[2,"mid","reached"])")},
        {"not an object", frame(R"([7,[2,"mid","reached"]])")},
        {"missing id", frame(R"({"call":[2,"mid","reached"]})")},
        {"id of a wrong type", frame(R"({"id":"7","call":[2,"mid","reached"]})")},
        {"fractional id", frame(R"({"id":7.5,"call":[2,"mid","reached"]})")},
        {"invalid UTF-8", frame("{\"id\":7,\"call\":[2,\"mid\",\"\xb1\xe8\"]}")},
        {"length over 1 MB", header(1024 * 1024 + 1) + R"({"id":7,"call":[2,"mid","reached"]})"},
        {"length of 4 GB", header(0xffffffffu)},
        {"truncated message", header(100) + R"({"id":7,"call":[2,"mid","reached"]})"},
        {"truncated header", std::string("\x10\x00", 2)},
    };
    for (const Case& c : cases) {
        NativeRun run = native(before + c.input + after);
        EXPECT_EQ(run.status, 1) << c.name << "\n" << run.err;
        EXPECT_EQ(run.messages, std::vector<std::string>{reply(1, "SUCCESS")}) << c.name;
        EXPECT_EQ(run.trailing, "") << c.name;
        EXPECT_NE(run.err.find("closing the connection"), std::string::npos) << c.name << "\n" << run.err;
        EXPECT_EQ(run.err.find("Not Initialized."), std::string::npos) << c.name << "\n" << run.err;
    }
}

TEST_F(NativeHost, AMessageOfExactlyOneMegabyteIsRead)
{
    std::string body = R"({"id":3,"call":[2,"recvaddr",")";
    const size_t textSize = 1024 * 1024 - body.size() - 3;
    body += std::string(textSize, 'x') + "\"]}";
    ASSERT_EQ(body.size(), 1024u * 1024u);
    NativeRun run = native(call(1, "[0,\"h\"]") + frame(body) + call(4, "[3,\"recvaddr\"]"));
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.messages.size(), 3u);
    EXPECT_EQ(run.messages[1], reply(3, "SUCCESS"));
    EXPECT_EQ(run.messages[2], reply(4, std::string(textSize, 'x')));
}

// The browser closes the connection when the tab goes; a payment left open
// is released with command 1, whose answer the host reports on stderr. The
// closing of a connection for an unreadable message releases it as well.
TEST_F(NativeHost, EndOfInputReleasesAnOpenPaymentAndExitsZero)
{
    const std::string released = "zanpay-native: released the open payment (command 1: SUCCESS)\n";
    struct Case {
        const char* name;
        std::string input;
        int status;
        size_t replies;
        bool releases;
    };
    const Case cases[] = {
        {"nothing", "", 0, 0, false},
        {"no payment", call(1, "[3,\"recvname\"]"), 0, 1, false},
        {"open", call(1, "[0,\"h\"]") + call(2, "[2,\"recvname\",\"lee\"]"), 0, 2, true},
        {"open without a URL", call(1, "[0]"), 0, 1, true},
        {"opened and closed", call(1, "[0,\"h\"]") + call(2, "[1]"), 0, 2, false},
        {"closed and opened again", call(1, "[0,\"h\"]") + call(2, "[1]") + call(3, "[0,\"h\"]"), 0, 3, true},
        {"open, then unreadable", call(1, "[0,\"h\"]") + frame("{"), 1, 1, true},
        {"open, then truncated", call(1, "[0,\"h\"]") + header(10), 1, 1, true},
    };
    for (const Case& c : cases) {
        NativeRun run = native(c.input);
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
        EXPECT_EQ(run.messages.size(), c.replies) << c.name;
        EXPECT_EQ(run.err.find(released) != std::string::npos, c.releases) << c.name << "\n" << run.err;
    }
}

TEST_F(NativeHost, AnAutomationScriptAnswersBoxesAndReportsOnStandardError)
{
    const std::string script = root.path() + "/answers";
    ASSERT_TRUE(fx::WriteFileAtomically(script.c_str(), "msgbox\n"));
    NativeRun run = native(call(1, "[2,\"mid\",\"shop\"]"), script);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.messages, std::vector<std::string>{reply(1, "ERROR")});
    EXPECT_EQ(run.trailing, "");
    EXPECT_NE(run.err.find("msgbox: Not Initialized.\n"), std::string::npos) << run.err;

    NativeRun missing = native(call(1, "[3,\"recvname\"]"), root.path() + "/no-such-script");
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.messages.empty());
    EXPECT_NE(missing.err.find("zanpay-native: ZANVEL_AUTO: "), std::string::npos) << missing.err;
}

}  // namespace
