#pragma once
// ZANnet's resources: the progress dialog, its pictures, its one string.

#include "fx/Resources.h"

namespace zan::net {

constexpr int kSocketsFailedText = 101;   // "Windows sockets initialization failed."
constexpr int kProgressDialog = 102;
constexpr int kProgressAnimation = 129;
constexpr int kProgressBackground = 130;

// Controls of the progress dialog.
constexpr int kAnimationControl = 1008;
constexpr int kCaptionControl = 1011;
constexpr int kProgressBarControl = 1000;
constexpr int kByteCounterControl = 1006;

const fx::ModuleResources& Resources();
// A text resource of this library (empty when missing).
const char* StringResource(int id);

}  // namespace zan::net
