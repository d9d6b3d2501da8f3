#pragma once
// The confirmation receipt shown before a payment is sent, laid over
// `placeOver` (the payment window's host area; may be null). `plainData` is
// the module's key=value data before encryption. Answers 1 when the buyer
// confirms with OK, 0 otherwise.

#include "fx/CString.h"

class Window;
struct PaySession;

namespace zan::crypt::receipt {

int ShowReceipt(Window* placeOver, const PaySession& session, const CString& plainData);

// Renders one receipt per layout, with sample payments, to PNG files in
// `dir`; answers the number of files written. Runs under the caller's
// module guard, like ShowReceipt.
int RenderGallery(const char* dir);

}  // namespace zan::crypt::receipt
