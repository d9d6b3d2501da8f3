#pragma once
// An 8-bit text of the system (code page 949 bytes), one pointer wide,
// reference counted and copied on write. It lives in the runtime library, so
// a text made in one deliverable can be released in another. Like the
// framework string it stands in for, it ends at its first NUL when built from
// a C string, and lengths count bytes.

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

#include "fx/Export.h"

class FX_API CString {
public:
    CString() noexcept;
    CString(const char* text);                       // NULL gives the empty text
    CString(const char* bytes, size_t length);
    CString(std::string_view text) : CString(text.data(), text.size()) {}
    CString(const std::string& text) : CString(text.data(), text.size()) {}
    CString(char ch, int repeat = 1);
    CString(const CString& other) noexcept;
    CString(CString&& other) noexcept;
    ~CString();

    CString& operator=(const CString& other) noexcept;
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* text);

    int GetLength() const noexcept;
    bool IsEmpty() const noexcept { return GetLength() == 0; }
    void Empty();
    const char* c_str() const noexcept { return m_chars; }
    operator const char*() const noexcept { return m_chars; }
    std::string_view view() const noexcept { return {m_chars, static_cast<size_t>(GetLength())}; }
    std::string str() const { return std::string(view()); }
    char GetAt(int index) const { return m_chars[index]; }
    char operator[](int index) const { return m_chars[index]; }
    void SetAt(int index, char ch);

    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);
    void Append(const char* bytes, size_t length);

    int Compare(const char* text) const noexcept;        // byte order, like strcmp
    int CompareNoCase(const char* text) const noexcept;  // ASCII letters folded

    // Positions are byte offsets; -1 when not found or the start is out of range.
    int Find(char ch, int start = 0) const noexcept;
    int Find(const char* sub, int start = 0) const noexcept;
    int ReverseFind(char ch) const noexcept;

    // Clamped like the framework's: out-of-range starts and counts never fail.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    void MakeLower();  // ASCII only: the second byte of a CP949 pair is left alone
    void MakeUpper();
    void TrimLeft();
    void TrimRight();
    void Trim() { TrimRight(); TrimLeft(); }
    int Replace(const char* from, const char* to);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);

    // Writable access for platform calls that fill a buffer: at least minLength
    // bytes plus a terminating NUL; ReleaseBuffer(-1) takes the length from the NUL.
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

    struct Data;  // shared header before the characters
private:
    Data* data() const noexcept;
    void makeUnique(size_t capacity);
    void assign(const char* bytes, size_t length);
    void release() noexcept;

    char* m_chars;
};

static_assert(sizeof(CString) == sizeof(void*), "a text is one pointer wide");

FX_API CString operator+(const CString& a, const CString& b);
FX_API CString operator+(const CString& a, const char* b);
FX_API CString operator+(const char* a, const CString& b);
FX_API CString operator+(const CString& a, char b);
inline bool operator==(const CString& a, const CString& b) { return a.view() == b.view(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
