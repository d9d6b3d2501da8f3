#pragma once
// The bounds every transfer and every unpacking of this library keeps, so that
// no server and no file can hold the caller or fill the disk for ever.
//
// They are process-wide settings of the library itself, never read from the
// environment: the shipped ZANnet.dll always runs with the defaults below.
// Tests that link these parts directly shorten them for the length of one
// test with ScopedLimits, so that a 30-second wait takes a fraction of one.

#include <cstdint>

namespace zan::net {

struct Limits {
    // No byte in either direction for this long ends a transfer as failed.
    // A slow but moving transfer is never cut: there is no bound on the
    // total time, so a large module over a poor line still arrives.
    long stallMs = 30000;
    // Connect time-out of the file downloads. The form exchange takes its
    // caller's value instead (2 to 5 seconds); downloads have no caller value
    // and use that range's upper end.
    long downloadConnectMs = 5000;
    // Most bytes one packed file may unpack to: far above any real module, far
    // below what a small crafted file could otherwise write to the disk.
    uint64_t unpackedBytes = uint64_t(256) << 20;
};

// The limits in force.
const Limits& CurrentLimits();

// Puts `limits` in force until it goes away, then the previous ones again.
class ScopedLimits {
public:
    explicit ScopedLimits(const Limits& limits);
    ~ScopedLimits();
    ScopedLimits(const ScopedLimits&) = delete;
    ScopedLimits& operator=(const ScopedLimits&) = delete;

private:
    Limits m_previous;
};

}  // namespace zan::net
