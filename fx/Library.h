#pragma once
// A shared library loaded by path, released when the owner goes away.

#include "fx/CString.h"

namespace fx {

class FX_API Library {
public:
    Library() = default;
    static Library Load(const char* path);  // never throws; check IsLoaded()
    ~Library();
    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool IsLoaded() const { return m_handle != nullptr; }
    explicit operator bool() const { return IsLoaded(); }
    void* Symbol(const char* name) const;
    template <typename F>
    F Function(const char* name) const { return reinterpret_cast<F>(Symbol(name)); }
    void Release();

    // Why the last Load failed, as the platform would number it: 126 when the
    // file or one of its dependencies is missing, 193 when the file is not a
    // loadable library; and the loader's own text.
    int ErrorCode() const { return m_errorCode; }
    const CString& ErrorText() const { return m_errorText; }

private:
    void* m_handle = nullptr;
    int m_errorCode = 0;
    CString m_errorText;
};

}  // namespace fx
