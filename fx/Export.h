#pragma once
// Symbols of the runtime library that the deliverables and the host use.
#define FX_API __attribute__((visibility("default")))
// Exports of a deliverable (MInterface, GetFile, LoadDLL, ...).
#define ZAN_EXPORT extern "C" __attribute__((visibility("default")))
