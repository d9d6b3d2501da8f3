#pragma once
// On a Netimoney charging page the merchant's accept text holds
// "neticharge": Netimoney cannot pay for itself there, so its entry leaves
// the method list before any button or gate reads it. Run once, on the list
// as the reply gave it (the search for "ZANcard" is case-sensitive).

#include "fx/CString.h"

namespace zan::main {

CString PruneMethodList(const CString& methodList, const CString& acceptText);

}  // namespace zan::main
