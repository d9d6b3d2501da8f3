#pragma once
// The confirmation receipt shown before a payment is sent. Answers 1 when the
// buyer confirms (OK), 0 otherwise.

class Window;
struct PaySession;
struct MerchantInfo;

namespace zan::receipt {

int ShowReceipt(Window* parent, Window* hostArea, PaySession* session, MerchantInfo* merchant);

}  // namespace zan::receipt
