#pragma once
// The function types of every export the libraries call across a boundary.
// Callers look the exports up by these names at run time; nothing links them.

#include <cstdint>

#include "fx/CString.h"
#include "fx/WinTypes.h"
#include "zan/Protocol.h"  // the file names and numbers the exports are called with

struct PaySession;
struct BuyerInfo;
struct MerchantInfo;
struct CipherRequest;

namespace zan {

using MInterfaceFn = CString (*)(int command, CString text1, CString text2);
using ConnectCgiFn = const char* (*)(const char* url, const char* data, CString* reply, int timeoutMs);
using GetFileFn = int (*)(char* url, const char* localPath, Window* parent, const Rect* placement);
using LoadDLLFn = intptr_t (*)(Window* window, Window* hostArea, PaySession*, MerchantInfo*, int step);
using LoadDLL2Fn = int (*)(PaySession*, BuyerInfo*, int operation);
using ZANcipherFn = int (*)(CipherRequest*);
using ZANdecryptFn = int (*)(CString cipherText, CString* out, CString keyText, CString cipherName);

}  // namespace zan
