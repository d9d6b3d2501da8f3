#pragma once
// The commands the simulated purse card understands, as byte strings in the
// usual smart-card shape: a command is CLA INS P1 P2, then Lc and Lc data
// bytes when it carries data; an answer is its data followed by two status
// bytes SW1 SW2 (90 00 when the command succeeded). Numbers are big-endian.
//
//   command       bytes                                   answer data (with 90 00)
//   -----------   -------------------------------------   --------------------------------------
//   read purse    90 B0 00 00                             id (16 ASCII digits), balance (4),
//                                                         counter (4)
//   verify PIN    90 20 00 00 04 <4 ASCII digits>         none
//   debit         90 30 00 00 08 <amount 4> <counter 4>   new balance (4), new counter (4)
//
// The debit names the counter the terminal read: when the purse has moved
// on since (another debit came first) it is refused, so one payment can
// never take the money twice. It needs the PIN verified earlier on the
// same connection.
//
// Status words other than 90 00:
//   63 00  wrong PIN                      69 82  PIN not verified on this connection
//   67 00  wrong length                   69 85  balance too small for the amount
//   69 86  counter is not the purse's     6A 80  amount 0
//   6D 00  unknown instruction            6E 00  unknown class
//   65 81  the purse could not be stored (nothing was taken)

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modules/winscard/Purse.h"

namespace zan::purse {

using Bytes = std::vector<uint8_t>;

inline constexpr uint8_t kClass = 0x90;
inline constexpr uint8_t kReadPurse = 0xB0;
inline constexpr uint8_t kVerifyPin = 0x20;
inline constexpr uint8_t kDebit = 0x30;

namespace status {
inline constexpr uint16_t kOk = 0x9000;
inline constexpr uint16_t kWrongPin = 0x6300;
inline constexpr uint16_t kWrongLength = 0x6700;
inline constexpr uint16_t kPinRequired = 0x6982;
inline constexpr uint16_t kShortBalance = 0x6985;
inline constexpr uint16_t kStaleCounter = 0x6986;
inline constexpr uint16_t kBadAmount = 0x6A80;
inline constexpr uint16_t kUnknownInstruction = 0x6D00;
inline constexpr uint16_t kUnknownClass = 0x6E00;
inline constexpr uint16_t kStoreFailed = 0x6581;
inline constexpr uint16_t kNoAnswer = 0;  // fewer than two bytes came back
}  // namespace status

// ---- the terminal's side: commands made, answers read ----

Bytes ReadPurseCommand();
// Nothing when `pin` is not 4 digits (it would only be refused).
std::optional<Bytes> VerifyPinCommand(std::string_view pin);
Bytes DebitCommand(uint32_t amount, uint32_t counter);

// The last two bytes of an answer, status::kNoAnswer when there are fewer.
uint16_t StatusOf(std::span<const uint8_t> answer);

struct PurseView {
    std::string id;
    uint32_t balance = 0;
    uint32_t counter = 0;
    bool operator==(const PurseView&) const = default;
};
// The answer to read purse, when it succeeded and has the right shape.
std::optional<PurseView> ParseReadPurse(std::span<const uint8_t> answer);

struct DebitDone {
    uint32_t balance = 0;
    uint32_t counter = 0;
    bool operator==(const DebitDone&) const = default;
};
std::optional<DebitDone> ParseDebit(std::span<const uint8_t> answer);

// ---- the card's side ----

// What one connection to the card remembers.
struct CardSession {
    bool pinVerified = false;
};

struct CardAnswer {
    Bytes answer;
    bool purseChanged = false;  // `purse` was changed: store it before answering
};

// Carries out one command on `purse`. A refused command leaves the purse
// as it was.
CardAnswer RunCommand(Purse& purse, CardSession& session, std::span<const uint8_t> command);

// The answer of a bare status word.
Bytes StatusOnly(uint16_t status);

}  // namespace zan::purse
