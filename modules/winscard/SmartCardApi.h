#pragma once
// winscard.dll: the smart-card access library the Mondex module talks to.
// Its one reader holds the simulated purse card of zan/purse (Purse.h, its
// commands in PurseCommands.h). The calls, all `extern "C"`, answer
// scard::kSuccess or one of the error numbers below:
//
//   SCardEstablishContext(scope, nullptr, nullptr, &context)
//   SCardListReaders(context, groups (ignored), buffer, &length)
//       the reader names, each ended by a NUL, the list by a second NUL;
//       with buffer nullptr only `length` is set; a buffer shorter than
//       `length` answers kInsufficientBuffer and sets the length needed
//   SCardConnect(context, reader, shareMode, protocols, &card, &activeProtocol)
//       the reader must be one of the list; the purse file is read (and the
//       demo purse made when there is none): a damaged one answers kNoSmartCard
//   SCardTransmit(card, sendPci, command, commandLength, recvPci, answer, &answerLength)
//       carries out one command; `answerLength` holds the buffer size on
//       entry (at least kMaxAnswer, else kInsufficientBuffer before the card
//       does anything) and the answer's length on return; a debit is stored
//       in the purse file before it is answered
//   SCardDisconnect(card, disposition)       the PIN is forgotten
//   SCardReleaseContext(context)             its cards are disconnected
//
// The protocol control arguments (sendPci, recvPci) are accepted and unused.
// Handles are numbers of this library; everything is released with it.

#include <cstdint>

#include "fx/Export.h"

namespace zan::scard {

using Context = intptr_t;
using Card = intptr_t;
using Result = int32_t;

inline constexpr Result kSuccess = 0;
inline constexpr Result kInvalidHandle = 1;       // no such context or card
inline constexpr Result kInvalidParameter = 2;    // a null pointer where one is needed
inline constexpr Result kUnknownReader = 3;       // not a reader of the list
inline constexpr Result kInsufficientBuffer = 4;  // the length needed is set
inline constexpr Result kNoSmartCard = 5;         // the purse file is damaged or cannot be made
inline constexpr Result kCommunication = 6;       // a command of 0 or more than 261 bytes

inline constexpr uint32_t kProtocolT1 = 2;
inline constexpr const char kReaderName[] = "ZAN Purse Reader 0";
inline constexpr uint32_t kMaxCommand = 261;
inline constexpr uint32_t kMaxAnswer = 26;  // the longest answer: read purse

using EstablishContextFn = Result (*)(uint32_t scope, const void* reserved1, const void* reserved2, Context* context);
using ListReadersFn = Result (*)(Context context, const char* groups, char* readers, uint32_t* length);
using ConnectFn = Result (*)(Context context, const char* reader, uint32_t shareMode, uint32_t protocols, Card* card,
                             uint32_t* activeProtocol);
using TransmitFn = Result (*)(Card card, const void* sendPci, const uint8_t* command, uint32_t commandLength,
                              void* recvPci, uint8_t* answer, uint32_t* answerLength);
using DisconnectFn = Result (*)(Card card, uint32_t disposition);
using ReleaseContextFn = Result (*)(Context context);

}  // namespace zan::scard

ZAN_EXPORT zan::scard::Result SCardEstablishContext(uint32_t scope, const void* reserved1, const void* reserved2,
                                                    zan::scard::Context* context);
ZAN_EXPORT zan::scard::Result SCardListReaders(zan::scard::Context context, const char* groups, char* readers,
                                               uint32_t* length);
ZAN_EXPORT zan::scard::Result SCardConnect(zan::scard::Context context, const char* reader, uint32_t shareMode,
                                           uint32_t protocols, zan::scard::Card* card, uint32_t* activeProtocol);
ZAN_EXPORT zan::scard::Result SCardTransmit(zan::scard::Card card, const void* sendPci, const uint8_t* command,
                                            uint32_t commandLength, void* recvPci, uint8_t* answer,
                                            uint32_t* answerLength);
ZAN_EXPORT zan::scard::Result SCardDisconnect(zan::scard::Card card, uint32_t disposition);
ZAN_EXPORT zan::scard::Result SCardReleaseContext(zan::scard::Context context);
