#pragma once
// Sample payments, one for every set of rows the receipt can show: the
// gallery renders them, and they show integrators what each method looks like.

#include <span>

struct PaySession;

namespace zan::crypt::receipt {

struct ReceiptSample {
    const char* file;       // PNG file name in the gallery
    const char* plainData;  // the module's key=value data
    void (*fill)(PaySession&);
};

std::span<const ReceiptSample> ReceiptSamples();

}  // namespace zan::crypt::receipt
