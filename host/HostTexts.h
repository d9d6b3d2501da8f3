#pragma once
// The Korean texts of the host's own windows: the frame GetFile reports to and
// the gallery's sample of every control. Code page 949 at run time, as the
// libraries' texts are: included only by files compiled as code page 949.

#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace zan::host::texts {

inline constexpr char kGulim[] = "굴림";  // the templates' font face

// The gallery's sample dialog.
inline constexpr char kSampleTitle[] = "컨트롤 견본";
inline constexpr char kInputGroup[] = "입력";
inline constexpr char kNameLabel[] = "이름 :";
inline constexpr char kSampleName[] = "홍길동";
inline constexpr char kPasswordLabel[] = "비밀번호 :";
inline constexpr char kMethodLabel[] = "지불수단 :";
inline constexpr char kSaveMyInfo[] = "내 정보 저장";
inline constexpr char kSampleProgress[] = "600 / 1000 (60 %) BYTE 다운로드";
inline constexpr char kPlainButton[] = "일반 버튼";
inline constexpr char kCheckedTooltip[] = "선택된 지불수단";
inline constexpr char kUncheckedTooltip[] = "선택할 수 있는 지불수단";
inline constexpr char kCardMethod[] = "신용카드";
inline constexpr char kAccountMethod[] = "계좌이체";

}  // namespace zan::host::texts
