/*
 * Builds the folder paths that stand for the machine from environment variables, each with a
 * fallback, plus the login user name, the file of a loaded module and the folder part of a path.
 * Trailing slashes are stripped before a suffix is added.
 */
#include "fx/MachineRoot.h"

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace fx {

namespace {
CString envOr(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    // An empty variable counts as unset.
    return (v && *v) ? CString(v) : CString(fallback);
}

CString withoutTrailingSlash(CString path)
{
    // Stops at length 1 so "/" stays "/"; "/data//" becomes "/data".
    while (path.GetLength() > 1 && path[path.GetLength() - 1] == '/')
        path = path.Left(path.GetLength() - 1);
    return path;
}
}  // namespace

CString MachineRoot()
{
    if (const char* root = std::getenv("ZANVEL_ROOT"); root && *root)
        return withoutTrailingSlash(root);
    CString data = envOr("XDG_DATA_HOME", "");
    // With XDG_DATA_HOME unset and HOME=/home/u the root becomes "/home/u/.local/share/zanvel".
    if (data.IsEmpty())
        data = envOr("HOME", "/tmp") + "/.local/share";
    return withoutTrailingSlash(data) + "/zanvel";
}

CString WindowsDirectory() { return MachineRoot() + "/windows"; }

CString SystemDirectory() { return WindowsDirectory() + "/system32"; }

CString TempPath()
{
    return withoutTrailingSlash(envOr("TMPDIR", "/tmp")) + "/";
}

CString WalletOwnerName()
{
    CString name;
    // The effective user's account name comes first, then $USER, then "DefaultUser".
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        name = pw->pw_name;
    if (name.IsEmpty())
        name = envOr("USER", "");
    return name.IsEmpty() ? CString("DefaultUser") : name;
}

CString ModuleFileName(const void* address)
{
    Dl_info info{};
    // dladdr fails for an address outside any loaded object, giving the empty text; realpath
    // resolves links and relative parts, and its failure falls back to the loader's name.
    if (dladdr(address, &info) && info.dli_fname) {
        char resolved[4096];
        if (realpath(info.dli_fname, resolved))
            return resolved;
        return info.dli_fname;
    }
    return CString();
}

CString DirectoryOf(const CString& path)
{
    int slash = path.ReverseFind('/');
    // "/a/b.so" gives "/a", "/x" gives the empty text (slash at 0), and a path with no slash gives
    // the empty text.
    return slash < 0 ? CString() : path.Left(slash);
}

}  // namespace fx
