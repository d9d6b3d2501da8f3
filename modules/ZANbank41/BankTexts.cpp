/*
 * Defines the account transfer's captions, page labels and messages as code page 949 byte strings,
 * declared in BankTexts.h and shared by both transfer libraries; the code that checks input picks
 * which message to show.
 */
#include "BankTexts.h"

#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
// In code page 949 this syllable is two bytes, so the literal takes 3 with its terminator.
// Compiled as UTF-8 it would take 4 and the build stops, because every text here and every byte
// length the rules count depends on the code page.
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace zan::bank::texts {

const char* const kCaption = "계좌이체";

// Written in ParseBankList's form: each entry is a name, a comma and a two-digit code, and no code
// repeats, so parsing drops none of the eight banks.
const char* const kDefaultBankList =
    "기업은행,03:국민은행,04:농협,11:우리은행,20:SC제일은행,23:경남은행,39:하나은행,81:신한은행,88";

const char* const kAccountTitle = "계좌이체 1/3 - 출금 계좌";
const char* const kBankLabel = "은행";
const char* const kAccountLabel = "계좌번호";
const char* const kAccountPasswordLabel = "계좌 비밀번호";
const char* const kAccountNote = "계좌번호는 숫자만 입력하십시오. 계좌 비밀번호는 숫자 4자리입니다.";
const char* const kBankingTitle = "계좌이체 2/3 - 인터넷뱅킹";
const char* const kHolderPrefix = "예금주: ";
const char* const kPcIdLabel = "인터넷뱅킹 ID";
const char* const kPcPasswordLabel = "비밀번호";
const char* const kConfirmTitle = "계좌이체 3/3 - 이체 확인";
const char* const kFromAccountPrefix = "출금 계좌: ";
const char* const kAmountPrefix = "이체 금액: ";
const char* const kWon = "원";
const char* const kTransferPasswordLabel = "이체 비밀번호";
const char* const kTransferPasswordNote = "이체 비밀번호(숫자 4~8자리)를 입력하고 확인을 누르십시오.";
const char* const kSendingTitle = "이체 내용을 암호화하여 보냅니다.";
const char* const kSignPrefix = "이체 서명: ";

const char* const kNoBank = "은행을 선택하십시오.";
const char* const kBadAccount = "계좌번호는 숫자 10~14자리입니다. 다시 입력하십시오.";
const char* const kBadAccountPassword = "계좌 비밀번호는 숫자 4자리입니다.";
const char* const kWrongAccountPassword = "계좌 비밀번호가 맞지 않습니다. 다시 입력하십시오.";
const char* const kNoSuchAccount = "은행에 없는 계좌번호입니다. 계좌번호를 확인하십시오.";
const char* const kCheckRefused = "계좌를 확인하지 못했습니다. 입력한 내용을 확인하십시오.";
const char* const kServiceDown =
    "은행 서비스에 연결할 수 없습니다. 잠시 후 다시 시도하시거나 취소를 누르십시오.";
const char* const kBadPcId = "인터넷뱅킹 ID는 영문자로 시작하는 영문자와 숫자 4~16자리입니다.";
const char* const kBadPcPassword = "인터넷뱅킹 비밀번호는 공백 없이 영문자, 숫자, 기호 4~16자리입니다.";
const char* const kBadTransferPassword = "이체 비밀번호는 숫자 4~8자리입니다.";
const char* const kSignFailed = "이체 서명을 만들지 못했습니다. 다시 시도하십시오.";

}  // namespace zan::bank::texts
