// The exports of winscard.dll over the simulated purse card.

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "modules/winscard/PurseCommands.h"
#include "modules/winscard/SmartCardApi.h"

using namespace zan::scard;
namespace purse = zan::purse;

namespace {

// Ties a card handle to the context that opened it, so that releasing that context also drops the
// card (see SCardReleaseContext), and keeps the session state that RunCommand carries from one
// command to the next.
struct Connection {
    Context context = 0;
    purse::CardSession session;
};

// The handles given out, released with the library.
struct Handles {
    // Contexts and cards draw from this one counter, so a context handle never equals a card
    // handle: the first context is 0x5C0001, and a card connected next is 0x5C0002.
    intptr_t next = 0x5C0001;
    std::set<Context> contexts;
    std::map<Card, Connection> cards;
};
Handles g_handles;

std::string readerList() { return std::string(kReaderName) + '\0'; }  // the final NUL comes with c_str()

}  // namespace

ZAN_EXPORT Result SCardEstablishContext(uint32_t, const void*, const void*, Context* context)
{
    if (!context)
        return kInvalidParameter;
    *context = g_handles.next++;
    g_handles.contexts.insert(*context);
    return kSuccess;
}

ZAN_EXPORT Result SCardListReaders(Context context, const char*, char* readers, uint32_t* length)
{
    if (!length)
        return kInvalidParameter;
    if (!g_handles.contexts.count(context))
        return kInvalidHandle;
    const std::string list = readerList();
    // The name, its NUL and the NUL from c_str(): a 10-character name needs 12 bytes.
    const uint32_t needed = uint32_t(list.size() + 1);
    // A null buffer is a size query: only the length is answered.
    if (!readers) {
        *length = needed;
        return kSuccess;
    }
    // The needed size is written back so the caller can retry with a larger buffer.
    if (*length < needed) {
        *length = needed;
        return kInsufficientBuffer;
    }
    std::memcpy(readers, list.c_str(), needed);
    *length = needed;
    return kSuccess;
}

ZAN_EXPORT Result SCardConnect(Context context, const char* reader, uint32_t, uint32_t, Card* card,
                               uint32_t* activeProtocol)
{
    if (!reader || !card)
        return kInvalidParameter;
    if (!g_handles.contexts.count(context))
        return kInvalidHandle;
    if (std::strcmp(reader, kReaderName) != 0)
        return kUnknownReader;
    // Only checks that the purse can be loaded or created; nothing loaded here is kept, because
    // SCardTransmit reads the purse again.
    if (!purse::LoadOrCreatePurse(purse::PurseFilePath()))
        return kNoSmartCard;
    *card = g_handles.next++;
    // Each connection starts with a fresh session, so reconnecting discards any state left from
    // earlier commands.
    g_handles.cards[*card] = Connection{context, {}};
    if (activeProtocol)
        *activeProtocol = kProtocolT1;
    return kSuccess;
}

ZAN_EXPORT Result SCardTransmit(Card card, const void*, const uint8_t* command, uint32_t commandLength, void*,
                                uint8_t* answer, uint32_t* answerLength)
{
    if (!command || !answer || !answerLength)
        return kInvalidParameter;
    auto connection = g_handles.cards.find(card);
    if (connection == g_handles.cards.end())
        return kInvalidHandle;
    if (commandLength == 0 || commandLength > kMaxCommand)
        return kCommunication;
    // Checked before the card acts: a debit answered into a buffer too
    // small would have taken the money without telling the terminal.
    if (*answerLength < kMaxAnswer) {
        *answerLength = kMaxAnswer;
        return kInsufficientBuffer;
    }
    // The card is read afresh for every command: another program may have
    // paid with it since.
    const std::string path = purse::PurseFilePath();
    auto stored = purse::LoadOrCreatePurse(path);
    if (!stored)
        return kNoSmartCard;
    // RunCommand works on a copy, and the file is written only when the command reports a change;
    // if that write fails, the answer becomes kStoreFailed rather than the card's success.
    purse::Purse changed = *stored;
    purse::CardAnswer result =
        purse::RunCommand(changed, connection->second.session, {command, size_t(commandLength)});
    if (result.purseChanged && !purse::StorePurse(path, changed))
        result.answer = purse::StatusOnly(purse::status::kStoreFailed);
    std::memcpy(answer, result.answer.data(), result.answer.size());
    *answerLength = uint32_t(result.answer.size());
    return kSuccess;
}

ZAN_EXPORT Result SCardDisconnect(Card card, uint32_t)
{
    // erase answers the count removed, so an unknown or already-closed handle gives
    // kInvalidHandle.
    return g_handles.cards.erase(card) ? kSuccess : kInvalidHandle;
}

ZAN_EXPORT Result SCardReleaseContext(Context context)
{
    // An unknown context fails before any card is touched.
    if (!g_handles.contexts.erase(context))
        return kInvalidHandle;
    std::erase_if(g_handles.cards, [context](const auto& entry) { return entry.second.context == context; });
    return kSuccess;
}
