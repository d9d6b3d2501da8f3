#pragma once
// Server replies are "|"-separated key=value pairs. The key is found as a
// plain substring (so "paymethod" also matches inside "gopaymethod"), and
// the value runs from the first "=" after it to the next "|".

#include "fx/CString.h"

namespace zan::main {

CString GetReplyValue(const CString& reply, const CString& key);

}  // namespace zan::main
