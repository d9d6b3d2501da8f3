/*
 * Gives each test a temporary machine root and temporary folder, named in ZANVEL_ROOT and TMPDIR
 * while the object lives and restored afterwards. These variables are process-wide, so overlapping
 * roots must end in reverse order to restore the right values. A process-wide registry, under one
 * mutex, lists live roots and registered server origins. A new root trusts every registered
 * origin, and a newly registered origin is added to every live root, so the order of creation does
 * not matter.
 */
#include "TempMachineRoot.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "fx/TrustList.h"

namespace fs = std::filesystem;

namespace zantest {

namespace {

// `roots` holds borrowed pointers that each root adds in its constructor and removes in its
// destructor.
struct TrustRegistry {
    std::mutex mutex;
    std::vector<const TempMachineRoot*> roots;
    std::vector<std::string> servers;
};

TrustRegistry& registry()
{
    static TrustRegistry instance;
    return instance;
}

}  // namespace

TempMachineRoot::TempMachineRoot()
{
    // mkdtemp replaces the XXXXXX in place, so `pattern` becomes the new folder's path.
    std::string pattern = (fs::temp_directory_path() / "zanroot.XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary machine root");
    m_path = pattern;
    // Creating system32 also creates windows/, where the trust list lives.
    fs::create_directories(system32());
    if (const char* old = std::getenv("ZANVEL_ROOT")) {
        m_hadPreviousRoot = true;
        m_previousRoot = old;
    }
    setenv("ZANVEL_ROOT", m_path.c_str(), 1);
    // A temporary directory of its own beside it, so tests running side by side never share
    // a download staging folder.
    if (const char* old = std::getenv("TMPDIR")) {
        m_hadPreviousTmp = true;
        m_previousTmp = old;
    }
    std::string tmp = (fs::temp_directory_path() / "zantmp.XXXXXX").string();
    if (!mkdtemp(tmp.data()))
        throw std::runtime_error("cannot make a temporary directory");
    m_tmp = tmp;
    setenv("TMPDIR", m_tmp.c_str(), 1);

    // Registration comes last, once the folders and environment are in place, and origins
    // registered earlier are added to this root's list under the same lock.
    std::lock_guard lock(registry().mutex);
    registry().roots.push_back(this);
    for (const std::string& origin : registry().servers)
        trust(origin);
}

TempMachineRoot::~TempMachineRoot()
{
    {
        std::lock_guard lock(registry().mutex);
        // Removed before its folders go, so RegisterTrustedServer never writes into a deleted
        // root.
        std::erase(registry().roots, this);
    }
    if (m_hadPreviousRoot)
        setenv("ZANVEL_ROOT", m_previousRoot.c_str(), 1);
    else
        unsetenv("ZANVEL_ROOT");
    if (m_hadPreviousTmp)
        setenv("TMPDIR", m_previousTmp.c_str(), 1);
    else
        unsetenv("TMPDIR");
    std::error_code ec;
    // A test may have made parts of the root unwritable, so owner rights are added back throughout
    // before remove_all. Errors go to `ec`, so the destructor never throws, and the walk stops at
    // the first error.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
    fs::remove_all(m_tmp, ec);
}

void TempMachineRoot::install(const std::string& builtFile) const
{
    fs::path from = fs::path(buildOutputDir()) / builtFile;
    fs::copy_file(from, fs::path(system32()) / from.filename(), fs::copy_options::overwrite_existing);
}

std::string TempMachineRoot::buildOutputDir()
{
    // /proc/self/exe is the running test binary, so libraries are looked for beside it.
    return fs::read_symlink("/proc/self/exe").parent_path().string();
}

}  // namespace zantest

namespace zantest {

void TempMachineRoot::trust(const std::string& prefix) const
{
    fx::TrustPrefix parsed;
    std::string why;
    // Only CannotWrite counts as a failure; any other result of AddTrustedPrefix is accepted.
    if (!fx::ParseTrustPrefix(prefix, parsed, why))
        throw std::runtime_error("not a trust prefix: " + prefix + " (" + why + ")");
    if (fx::AddTrustedPrefix(parsed, trustList().c_str()) == fx::TrustEdit::CannotWrite)
        throw std::runtime_error("cannot write the trust list " + trustList());
}

void TempMachineRoot::RegisterTrustedServer(const std::string& origin)
{
    std::lock_guard lock(registry().mutex);
    // The origin is recorded even with no live root, so roots made later still get it.
    registry().servers.push_back(origin);
    for (const TempMachineRoot* root : registry().roots) {
        try {
            root->trust(origin);
        } catch (const std::exception&) {
            // A root a test has made unwritable keeps the list it has.
        }
    }
}

void TempMachineRoot::ForgetTrustedServer(const std::string& origin)
{
    std::lock_guard lock(registry().mutex);
    auto& servers = registry().servers;
    // Removes only the first match, so an origin registered twice stays registered until it is
    // forgotten twice.
    auto it = std::find(servers.begin(), servers.end(), origin);
    if (it != servers.end())
        servers.erase(it);
}

}  // namespace zantest
