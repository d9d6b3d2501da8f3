/*
 * Implements a reference-counted, copy-on-write byte string. Each buffer is one malloc block: a
 * Data header with count, length and capacity, followed by the bytes and a terminating 0. m_chars
 * points at the bytes, so data() steps back one header. Copies share a buffer, and changes go
 * through makeUnique or assign, which first give this object a buffer of its own. Every empty text
 * points at one static empty text whose negative count keeps it from being counted or freed, and
 * most operations cut a text at its first 0 byte.
 */
#include "fx/CString.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// The header lies directly before the bytes in the same block; chars() is the address just past
// it.
struct CString::Data {
    std::atomic<long> refs;  // < 0 marks the shared empty text, never freed
    size_t length;
    size_t capacity;
    char* chars() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

// A header followed by a 0 byte, so the shared empty text reads as an empty C string through
// chars().
struct EmptyText {
    CString::Data header{{-1}, 0, 0};
    char nul = 0;
};
EmptyText g_empty;

char* emptyChars() { return g_empty.header.chars(); }

CString::Data* allocate(size_t capacity)
{
    // One extra byte holds the terminating 0; a fresh buffer starts with one reference and length
    // 0.
    void* block = std::malloc(sizeof(CString::Data) + capacity + 1);
    if (!block)
        throw std::bad_alloc();
    auto* d = new (block) CString::Data{{1}, 0, capacity};
    d->chars()[0] = 0;
    return d;
}

// ASCII only: bytes outside the letters, including those of multibyte text, pass unchanged through
// case changes and case-insensitive comparison.
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

CString::Data* CString::data() const noexcept { return reinterpret_cast<Data*>(m_chars) - 1; }

CString::CString() noexcept : m_chars(emptyChars()) {}

CString::CString(const char* text) : m_chars(emptyChars())
{
    if (text)
        assign(text, std::strlen(text));
}

// The text ends at the first 0 within length: the bytes a, b, 0, c with length 4 give ab.
CString::CString(const char* bytes, size_t length) : m_chars(emptyChars())
{
    if (bytes)
        assign(bytes, strnlen(bytes, length));
}

// A 0 character or a repeat below 1 gives the empty text.
CString::CString(char ch, int repeat) : m_chars(emptyChars())
{
    if (ch && repeat > 0) {
        Data* d = allocate(size_t(repeat));
        std::memset(d->chars(), ch, size_t(repeat));
        d->length = size_t(repeat);
        d->chars()[repeat] = 0;
        m_chars = d->chars();
    }
}

// The buffer is shared; the shared empty text, with its negative count, is never counted.
CString::CString(const CString& other) noexcept : m_chars(other.m_chars)
{
    if (data()->refs.load(std::memory_order_relaxed) > 0)
        data()->refs.fetch_add(1, std::memory_order_relaxed);
}

CString::CString(CString&& other) noexcept : m_chars(other.m_chars) { other.m_chars = emptyChars(); }

CString::~CString() { release(); }

// Drops this object's reference, freeing the block when it was the last, and always leaves the
// object on the empty text.
void CString::release() noexcept
{
    Data* d = data();
    if (d->refs.load(std::memory_order_relaxed) > 0 && d->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        d->~Data();
        std::free(d);
    }
    m_chars = emptyChars();
}

CString& CString::operator=(const CString& other) noexcept
{
    // Copy then swap: the copy takes the new reference, and its destructor drops the old buffer.
    if (m_chars != other.m_chars) {
        CString copy(other);
        std::swap(m_chars, copy.m_chars);
    }
    return *this;
}

CString& CString::operator=(CString&& other) noexcept
{
    if (this != &other)
        std::swap(m_chars, other.m_chars);
    return *this;
}

CString& CString::operator=(const char* text)
{
    CString copy(text);
    std::swap(m_chars, copy.m_chars);
    return *this;
}

int CString::GetLength() const noexcept { return int(data()->length); }

void CString::Empty() { release(); }

// The new buffer is filled before the old one is released, so bytes may come from this text's own
// buffer; zero length goes to the empty text without allocating.
void CString::assign(const char* bytes, size_t length)
{
    if (length == 0) {
        release();
        return;
    }
    Data* d = allocate(length);
    std::memcpy(d->chars(), bytes, length);
    d->chars()[length] = 0;
    d->length = length;
    release();
    m_chars = d->chars();
}

// Gives this text its own buffer with room for at least `capacity` bytes.
void CString::makeUnique(size_t capacity)
{
    // Counts as shared when the count is above 1 and also for the empty text's negative count;
    // only an unshared buffer with enough room is kept as is.
    Data* d = data();
    const bool shared = d->refs.load(std::memory_order_acquire) != 1;
    if (!shared && d->capacity >= capacity)
        return;
    // An unshared buffer grows by half, so capacity 10 asked for 11 becomes 15; a shared one is
    // copied at the size asked, but never below its length.
    size_t grown = shared ? capacity : std::max(capacity, d->capacity + d->capacity / 2);
    Data* fresh = allocate(std::max(grown, d->length));
    std::memcpy(fresh->chars(), d->chars(), d->length + 1);
    fresh->length = d->length;
    release();
    m_chars = fresh->chars();
}

void CString::SetAt(int index, char ch)
{
    if (index < 0 || index >= GetLength())
        return;
    makeUnique(data()->length);
    m_chars[index] = ch;
}

void CString::Append(const char* bytes, size_t length)
{
    if (!bytes || length == 0)
        return;
    // Only the bytes before the first 0 are appended.
    length = strnlen(bytes, length);
    if (length == 0)
        return;
    // Bytes inside this text are copied out first, since makeUnique may free or move the buffer
    // they point into.
    if (bytes >= m_chars && bytes <= m_chars + data()->length) {
        std::string keep(bytes, length);  // appending to itself
        Append(keep.data(), keep.size());
        return;
    }
    size_t old = data()->length;
    makeUnique(old + length);
    std::memcpy(m_chars + old, bytes, length);
    data()->length = old + length;
    m_chars[old + length] = 0;
}

CString& CString::operator+=(const CString& other)
{
    // Appending to an empty text shares the other's buffer when it has one of its own.
    if (IsEmpty() && other.data()->refs.load(std::memory_order_relaxed) > 0)
        return *this = other;
    std::string_view v = other.view();
    Append(v.data(), v.size());
    return *this;
}

CString& CString::operator+=(const char* text)
{
    if (text)
        Append(text, std::strlen(text));
    return *this;
}

CString& CString::operator+=(char ch)
{
    Append(&ch, 1);
    return *this;
}

// A null text compares as empty.
int CString::Compare(const char* text) const noexcept { return std::strcmp(m_chars, text ? text : ""); }

int CString::CompareNoCase(const char* text) const noexcept
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_chars);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text ? text : "");
    for (;; ++a, ++b) {
        // The result is the difference of the first unequal lowered bytes, read unsigned, or 0
        // when both end together.
        int ca = (unsigned char)asciiLower(char(*a)), cb = (unsigned char)asciiLower(char(*b));
        if (ca != cb || !ca)
            return ca - cb;
    }
}

int CString::Find(char ch, int start) const noexcept
{
    // A start outside the text gives -1.
    if (start < 0 || start >= GetLength())
        return -1;
    const void* p = std::memchr(m_chars + start, ch, size_t(GetLength() - start));
    return p ? int(static_cast<const char*>(p) - m_chars) : -1;
}

int CString::Find(const char* sub, int start) const noexcept
{
    // A start equal to the length is allowed, so an empty sub is found there.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    size_t pos = view().find(sub, size_t(start));
    return pos == std::string_view::npos ? -1 : int(pos);
}

int CString::ReverseFind(char ch) const noexcept
{
    size_t pos = view().rfind(ch);
    return pos == std::string_view::npos ? -1 : int(pos);
}

// A negative first counts as 0 when measuring the rest.
CString CString::Mid(int first) const { return Mid(first, GetLength() - std::max(first, 0)); }

CString CString::Mid(int first, int count) const
{
    int length = GetLength();
    // Both ends are clamped: Mid(4, 10) of abcdef gives ef. Asking for the whole text shares the
    // buffer instead of copying.
    first = std::clamp(first, 0, length);
    count = std::clamp(count, 0, length - first);
    if (first == 0 && count == length)
        return *this;
    return CString(m_chars + first, size_t(count));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

void CString::MakeLower()
{
    if (IsEmpty())
        return;
    makeUnique(data()->length);
    std::transform(m_chars, m_chars + GetLength(), m_chars, asciiLower);
}

void CString::MakeUpper()
{
    if (IsEmpty())
        return;
    makeUnique(data()->length);
    std::transform(m_chars, m_chars + GetLength(), m_chars, asciiUpper);
}

// Blanks are space, tab, line feed, carriage return, vertical tab and form feed.
void CString::TrimLeft()
{
    int n = 0;
    while (n < GetLength() && isBlank(m_chars[n]))
        ++n;
    if (n)
        *this = Mid(n);
}

void CString::TrimRight()
{
    int n = GetLength();
    while (n > 0 && isBlank(m_chars[n - 1]))
        --n;
    if (n != GetLength())
        *this = Left(n);
}

int CString::Replace(const char* from, const char* to)
{
    // An empty or null pattern replaces nothing; a null replacement deletes each match.
    if (!from || !*from)
        return 0;
    std::string_view f(from), t(to ? to : "");
    std::string out;
    int count = 0;
    std::string_view v = view();
    size_t pos = 0;
    // Matches are taken left to right without overlap, so replacing aa by b in aaa gives ba with
    // count 1. The text is rebuilt only when something matched.
    for (size_t hit; (hit = v.find(f, pos)) != std::string_view::npos; pos = hit + f.size(), ++count) {
        out.append(v.substr(pos, hit - pos));
        out.append(t);
    }
    if (count) {
        out.append(v.substr(pos));
        assign(out.data(), out.size());
    }
    return count;
}

int CString::Insert(int index, const char* text)
{
    // An index outside the text is clamped to its start or end; the new length is answered.
    index = std::clamp(index, 0, GetLength());
    std::string out(view());
    out.insert(size_t(index), text ? text : "");
    assign(out.data(), out.size());
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // A count running past the end deletes to the end; a bad index or a count below 1 changes
    // nothing.
    if (index >= 0 && index < GetLength() && count > 0) {
        std::string out(view());
        out.erase(size_t(index), size_t(count));
        assign(out.data(), out.size());
    }
    return GetLength();
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    // The first pass only measures, on a copy of the arguments because it consumes them, and the
    // second writes into a buffer of exactly that size. A format error or an empty result leaves
    // the text empty.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed <= 0) {
        Empty();
        return;
    }
    Data* d = allocate(size_t(needed));
    std::vsnprintf(d->chars(), size_t(needed) + 1, format, args);
    d->length = strnlen(d->chars(), size_t(needed));
    release();
    m_chars = d->chars();
}

// Gives a private buffer of at least minLength bytes plus the terminator for the caller to write
// into; ReleaseBuffer must follow to set the length.
char* CString::GetBuffer(int minLength)
{
    makeUnique(size_t(std::max(minLength, 0)));
    if (data()->refs.load(std::memory_order_relaxed) < 0) {  // still the shared empty text
        Data* d = allocate(1);
        m_chars = d->chars();
    }
    return m_chars;
}

void CString::ReleaseBuffer(int newLength)
{
    Data* d = data();
    if (d->refs.load(std::memory_order_relaxed) < 0)
        return;
    // A negative newLength measures up to the first 0. Either way the length stays within capacity
    // and ends at the first 0, and an empty result goes back to the shared empty text.
    size_t length = newLength < 0 ? strnlen(m_chars, d->capacity) : std::min(size_t(newLength), d->capacity);
    m_chars[length] = 0;
    d->length = strnlen(m_chars, length);
    if (d->length == 0)
        release();
}

// Each operator copies the left side, which only shares its buffer, and appends the right side.
CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
