#pragma once
// Dialog templates and resources of a small test module, shared by the
// window-layer tests. The tables live in a file compiled like the system's
// own resource files (code page 949 literals).

#include "fx/Resources.h"
#include "fx/ui/DialogTemplate.h"

namespace zantest {

// A caption-less pop-up with one control of every kind, laid out like the
// payment window (222 by 235 dialog units, 굴림 9 pt).
constexpr int kEveryKind = 900;
// A captioned dialog: edit 1021, OK 1 (default) and Cancel 2.
constexpr int kCaptioned = 901;
// A child page: button 10, edit 11.
constexpr int kPage = 902;
constexpr int kImageId = 306;  // a 34 by 15 bitmap
constexpr int kAnimationId = 129;

const fx::ModuleResources& TestModule();
const fx::ModuleResources& OtherModule();  // a second library: template 900 with other sizes
extern const char* const kKoreanText;      // "대표 이름(Alias) :" in CP949
extern const char* const kGulim;           // "굴림" in CP949
extern const char* const kGoodsLabel;      // "상품명:", the text of template 900's control 1019, in CP949
extern const char* const kTypedAlias;      // "내정보1" in CP949
extern const char* const kDiscount;        // "할인" in CP949

}  // namespace zantest
