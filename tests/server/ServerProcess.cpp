/*
 * Runs the server and client programs as child processes for tests, and talks to a running server
 * over raw HTTP. Spawn makes every child: it sends the child's stdout and stderr to files in a
 * work directory. RunProgram reads those files after the child exits, while ServerProcess polls
 * them as the server runs. ServerProcess takes its url and port from the first printed line, and
 * Stop or the destructor ends the process. RawHttp, Post and Get open one loopback connection per
 * request and read until the server closes it.
 */
#include "ServerProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "TempMachineRoot.h"

namespace zantest {

namespace fs = std::filesystem;

namespace {

// `args` is taken by value so that argv can point into its strings. Those strings and the
// environment entries live until execve copies them. The parent gets the child's pid, or -1 when
// fork fails.
pid_t Spawn(const std::string& program, std::vector<std::string> args, const fs::path& workDir, const Env& env)
{
    const std::string path = TempMachineRoot::buildOutputDir() + "/" + program;
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Made before the fork: the child of a process with threads may only
    // make async-signal-safe calls.
    std::vector<std::string> entries;
    // The child gets the test's environment with each variable named in `env` replaced. An entry
    // is dropped when it starts with NAME=, and the new NAME=value pairs are added at the end.
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const auto& [name, value] : env)
            replaced = replaced || entry.rfind(name + "=", 0) == 0;
        if (!replaced)
            entries.push_back(entry);
    }
    for (const auto& [name, value] : env)
        entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string outPath = (workDir / "stdout.txt").string();
    const std::string errPath = (workDir / "stderr.txt").string();
    const std::string dir = workDir.string();

    // Only the child runs past this point.
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    // Exit status 127 means the output files, /dev/null or the work directory could not be opened,
    // or execve failed.
    if (out < 0 || err < 0 || in < 0 || ::chdir(dir.c_str()) != 0)
        ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // The signal mask passes through fork and execve, so clearing it lets the signals Stop sends
    // reach the program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
}

// Turns a waitpid status into the exit code for a normal exit, or -1 for a death by signal.
int ExitStatus(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

// Splits text at newlines. A last line without a trailing newline still counts, and an empty text
// gives no lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// 15 + 16 asks zlib for a 32 KiB window and a gzip header only. The loop goes on while inflate
// returns Z_OK. A stream end returns the unpacked bytes, and any other stop, such as cut-off or
// corrupt input, returns empty.
std::string Gunzip(const std::string& packed)
{
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return {};
    std::string out;
    char buffer[65536];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = uInt(packed.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

ProgramResult RunProgram(const std::string& program, std::vector<std::string> args, const std::string& workDir,
                         const Env& env)
{
    const pid_t pid = Spawn(program, std::move(args), workDir, env);
    int raw = 0;
    ProgramResult result;
    // When the child cannot be made or waited for, status stays -1. The output files are read
    // anyway and come back empty if they were never written.
    if (pid > 0 && ::waitpid(pid, &raw, 0) == pid)
        result.status = ExitStatus(raw);
    result.out = ReadFile(fs::path(workDir) / "stdout.txt");
    result.err = ReadFile(fs::path(workDir) / "stderr.txt");
    return result;
}

// The two libraries go at the top of `where`, and the one test module is copied twice under
// modules/ with two names. Existing copies are overwritten, so the call can be repeated.
fs::path MakeBuildOutput(const fs::path& where)
{
    const fs::path built = TempMachineRoot::buildOutputDir();
    fs::create_directories(where / "modules");
    for (const char* name : {"ZANcrypto10.dll", "ZANcrypt32.dll"})
        fs::copy_file(built / name, where / name, fs::copy_options::overwrite_existing);
    fs::copy_file(built / "testmodules/ZANcd/ZANcd.dll", where / "modules/ZANcd.dll",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(built / "testmodules/winscard/winscard.dll", where / "modules/winscard.dll",
                  fs::copy_options::overwrite_existing);
    return where;
}

ServerProcess::ServerProcess(const fs::path& dir, std::vector<std::string> args)
{
    static int serial = 0;
    // Each server started in this process gets its own run directory beside DIR (run1, run2, ...).
    // A later server on the same folder therefore does not truncate an earlier one's output.
    m_work = dir.parent_path() / ("run" + std::to_string(++serial));
    fs::create_directories(m_work);
    args.insert(args.begin(), {"run", dir.string()});
    m_pid = Spawn("zanpay-server", std::move(args), m_work, {});
    // The first line comes once the port is bound; a process that ends
    // before it has failed.
    const std::string prefix = "listening on ";
    // Polls up to 2000 times, 5 ms apart, for about ten seconds. On a timeout the pid stays set,
    // Url stays empty and Port stays 0, so callers check Port() > 0.
    for (int i = 0; i < 2000 && m_pid > 0; ++i) {
        const std::vector<std::string> lines = OutLines();
        if (!lines.empty() && lines[0].rfind(prefix, 0) == 0) {
            m_url = lines[0].substr(prefix.size());
            // The port is whatever follows the last colon: a url ending in ":8080" gives 8080.
            const size_t colon = m_url.rfind(':');
            m_port = std::stoi(m_url.substr(colon + 1));
            return;
        }
        int raw = 0;
        // A child that has already exited is reaped here, with m_pid set to -1, so Stop and the
        // destructor later do nothing.
        if (::waitpid(m_pid, &raw, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

ServerProcess::~ServerProcess()
{
    if (m_pid > 0)
        Stop(SIGTERM);
}

std::vector<std::string> ServerProcess::OutLines() const { return Lines(ReadFile(m_work / "stdout.txt")); }

std::string ServerProcess::Err() const { return ReadFile(m_work / "stderr.txt"); }

// Polls for up to ten seconds after the signal, then sends SIGKILL and reaps the child. m_pid is
// -1 afterwards whichever way the process ended.
int ServerProcess::Stop(int signal)
{
    if (m_pid <= 0)
        return -1;
    ::kill(m_pid, signal);
    for (int i = 0; i < 2000; ++i) {
        int raw = 0;
        if (::waitpid(m_pid, &raw, WNOHANG) == m_pid) {
            m_pid = -1;
            return ExitStatus(raw);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
    return -1;
}

HttpAnswer RawHttp(int port, const std::string& request)
{
    HttpAnswer answer;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return answer;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Ten-second send and receive timeouts keep a silent server from hanging the test; a timed-out
    // recv ends the read loop.
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    std::string received;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        size_t sent = 0;
        while (sent < request.size()) {
            const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;  // the server may answer (413) before taking all of it
            sent += size_t(n);
        }
        char buffer[65536];
        // Reads until the server closes the connection, which is why the request must say
        // Connection: close.
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            received.append(buffer, size_t(n));
    }
    ::close(fd);
    const size_t end = received.find("\r\n\r\n");
    // Anything other than an HTTP/1.1 reply with a complete head gives status 0, as does a failed
    // connect.
    if (received.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos)
        return answer;
    // The three characters after "HTTP/1.1 " are the code: "HTTP/1.1 404 Not Found" gives 404. The
    // head keeps the status line but not the blank line.
    answer.status = std::stoi(received.substr(9, 3));
    answer.head = received.substr(0, end);
    answer.body = received.substr(end + 4);
    return answer;
}

// Content-Length is the byte count of `body`, which is sent exactly as given and not encoded here.
HttpAnswer Post(int port, const std::string& path, const std::string& body)
{
    return RawHttp(port, "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n" + body);
}

HttpAnswer Get(int port, const std::string& path)
{
    return RawHttp(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

}  // namespace zantest
