/*
 * Owns one dlopen handle: Load opens a library by path and, on failure, records a platform-style
 * error code and the loader's message. Moves transfer the handle so only one owner ever calls
 * dlclose, which Release and the destructor do.
 */
#include "fx/Library.h"

#include <dlfcn.h>

#include <utility>

#include "fx/Files.h"

namespace fx {

namespace {
constexpr int kModuleNotFound = 126;  // ERROR_MOD_NOT_FOUND
constexpr int kBadFormat = 193;       // ERROR_BAD_EXE_FORMAT
}  // namespace

Library Library::Load(const char* path)
{
    Library lib;
    if (!path || !*path) {
        lib.m_errorCode = kModuleNotFound;
        lib.m_errorText = "empty library path";
        return lib;
    }
    // Clears any earlier loader message so the one read after a failure belongs to this dlopen.
    dlerror();
    // RTLD_NOW resolves every symbol at load, so a missing symbol fails here, not at the first
    // call.
    lib.m_handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!lib.m_handle) {
        const char* why = dlerror();
        lib.m_errorText = why ? why : "cannot load library";
        // A present file whose message lacks "No such file" gets 193; a missing file, or a missing
        // dependency reported as "No such file", gets 126.
        lib.m_errorCode = FileExists(path) && lib.m_errorText.Find("No such file") < 0 ? kBadFormat : kModuleNotFound;
    }
    return lib;
}

Library::~Library() { Release(); }

Library::Library(Library&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_errorCode(other.m_errorCode),
      m_errorText(std::move(other.m_errorText))
{
}

Library& Library::operator=(Library&& other) noexcept
{
    // Without the self check, Release would close the handle being kept.
    if (this != &other) {
        Release();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_errorCode = other.m_errorCode;
        m_errorText = std::move(other.m_errorText);
    }
    return *this;
}

void* Library::Symbol(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }

void Library::Release()
{
    // The handle is nulled before dlclose, so a second Release or the destructor does nothing.
    if (m_handle)
        dlclose(std::exchange(m_handle, nullptr));
}

}  // namespace fx
