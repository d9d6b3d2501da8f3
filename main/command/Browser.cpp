#include "main/command/Browser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

extern char** environ;

namespace zan::main {

namespace {

constexpr const char* kHtmlClass = "htmlfile";
constexpr const char* kOpenCommandKey = "htmlfile\\shell\\open\\command";

// The first browser of $BROWSER (a ":"-separated list), placeholder "%1".
std::string registeredBrowser()
{
    const char* env = std::getenv("BROWSER");
    std::string first = env ? std::string(env).substr(0, std::string(env).find(':')) : std::string();
    for (size_t at = first.find("%s"); at != std::string::npos; at = first.find("%s", at + 2))
        first.replace(at, 2, "%1");
    return first;
}

// What the background shell of OpenInBrowser runs: the desktop's opener
// first, then, when it fails, the registered browser command (if any). The
// URL and the command arrive as positional parameters, so no shell parses
// anything that came from a web page. Without a desktop it knows, xdg-open
// runs the browser in the foreground until it closes, so the whole sequence
// runs in the background.
constexpr const char* kOpenScript = "url=$1; shift; { xdg-open \"$url\" || { [ $# -eq 0 ] || exec \"$@\"; }; } &";

// Starts argv (a shell that puts the real work in the background) in a
// session of its own, with standard streams on /dev/null and default signal
// handling, and reaps it. The shell exits as soon as it has forked, so the
// wait is only for that fork; what it started belongs to nobody here and is
// collected by the system when it ends, so the caller keeps no zombie.
void startInBackground(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// The browser command registered for ".htm", split into program and
// arguments, with the URL as its last argument; empty when none is
// registered or the command line would not fit.
std::vector<std::string> registeredCommand(const char* url)
{
    char htmlClass[kRegistryValueLimit] = {};
    if (ReadRegistryDefault(RegistryRoot::ClassesRoot, ".htm", htmlClass) != 0)
        return {};
    std::string commandKey = std::string(htmlClass) + "\\shell\\open\\command";
    char command[kRegistryValueLimit] = {};
    if (ReadRegistryDefault(RegistryRoot::ClassesRoot, commandKey.c_str(), command) != 0)
        return {};
    std::string prefix = BrowserCommandPrefix(command);
    // Prefix, one blank and the URL must fit the command-line limit; a URL
    // cut short would open some other page, so a long one opens nothing.
    if (prefix.size() + 1 + std::strlen(url) >= size_t(kCommandLineLimit))
        return {};
    std::vector<std::string> args = SplitCommandLine(prefix);
    if (!args.empty())
        args.push_back(url);
    return args;
}

}  // namespace

long ReadRegistryDefault(RegistryRoot root, const char* subKey, char* out)
{
    if (root != RegistryRoot::ClassesRoot || !subKey || !out)
        return kErrorFileNotFound;
    std::string browser = registeredBrowser();
    std::string value;
    if (strcasecmp(subKey, ".htm") == 0 && !browser.empty())
        value = kHtmlClass;
    else if (strcasecmp(subKey, kOpenCommandKey) == 0 && !browser.empty())
        value = browser;
    else
        return kErrorFileNotFound;
    size_t n = std::min(value.size(), size_t(kRegistryValueLimit - 1));
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
    return 0;
}

std::string BrowserCommandPrefix(const std::string& registered)
{
    if (size_t quoted = registered.find("\"%1\""); quoted != std::string::npos)
        return registered.substr(0, quoted);
    if (size_t bare = registered.find("%1"); bare != std::string::npos)
        return registered.substr(0, bare);
    return registered;
}

std::vector<std::string> SplitCommandLine(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

void OpenInBrowser(const char* url)
{
    if (!url)
        return;
    std::vector<std::string> args{"/bin/sh", "-c", kOpenScript, "sh", url};
    std::vector<std::string> fallback = registeredCommand(url);
    args.insert(args.end(), fallback.begin(), fallback.end());
    startInBackground(args);
}

}  // namespace zan::main
