#pragma once
// Opening a web page in the buyer's browser (the payment window's help
// link), and the one piece of the platform's registry the system reads for
// it. On this platform the desktop opens pages with xdg-open; the registered
// browser command behind the ".htm" class is the one named in $BROWSER.

#include <string>
#include <vector>

#include "fx/CString.h"

namespace zan::main {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine };

constexpr int kRegistryValueLimit = 260;   // bytes of a default value, NUL included
constexpr int kCommandLineLimit = 520;     // bytes of a browser command line, NUL included
constexpr long kErrorFileNotFound = 2;

// Copies the default value of `subKey` under `root` into `out` (at most
// kRegistryValueLimit bytes with the NUL) and answers 0, or answers the error
// code of opening the key and leaves `out` alone. The classes root knows
// ".htm" (answers "htmlfile" while $BROWSER names a browser) and
// "htmlfile\shell\open\command" (the first command of $BROWSER, its "%s"
// placeholder written "%1").
long ReadRegistryDefault(RegistryRoot root, const char* subKey, char* out);

// The registered command cut before its "%1" placeholder (before the
// opening quote when the placeholder is quoted); the whole command without one.
std::string BrowserCommandPrefix(const std::string& registered);
// The command prefix split into program and arguments as the platform's
// command-line parser would: blanks separate, double quotes group.
std::vector<std::string> SplitCommandLine(const std::string& line);

// Asks the desktop to open `url`; when it cannot, starts the registered
// browser command with the URL as its last argument. Reports nothing and
// returns at once: both run in the background in a session of their own,
// never as a child of the caller, so the caller neither waits for the
// browser to close nor keeps a zombie when it does.
void OpenInBrowser(const char* url);

}  // namespace zan::main
