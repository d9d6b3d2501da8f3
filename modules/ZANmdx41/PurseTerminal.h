#pragma once
// The Mondex module's side of the purse card: winscard.dll loaded from the
// system directory for as long as the terminal lives, one connection to its
// reader, and the card's commands (modules/winscard/PurseCommands.h).

#include <memory>
#include <optional>
#include <string_view>

#include "fx/Library.h"
#include "modules/winscard/PurseCommands.h"
#include "modules/winscard/SmartCardApi.h"

namespace zan::mondex {

class PurseTerminal {
public:
    // Connected to the first reader, or nothing (no library, no reader, no
    // readable card).
    static std::unique_ptr<PurseTerminal> Open();
    PurseTerminal() = default;  // not connected: Open() makes a working one
    ~PurseTerminal();
    PurseTerminal(const PurseTerminal&) = delete;
    PurseTerminal& operator=(const PurseTerminal&) = delete;

    std::optional<purse::PurseView> Read();
    // The status word of the PIN check (purse::status::kOk when right).
    uint16_t VerifyPin(std::string_view pin);
    // The status word of the debit; `done` gets the purse after it.
    uint16_t Debit(uint32_t amount, uint32_t counter, std::optional<purse::DebitDone>* done);

private:
    // The answer to one command; empty when the call failed.
    purse::Bytes transmit(const purse::Bytes& command);

    fx::Library m_library;
    scard::TransmitFn m_transmit = nullptr;
    scard::DisconnectFn m_disconnect = nullptr;
    scard::ReleaseContextFn m_release = nullptr;
    scard::Context m_context = 0;
    scard::Card m_card = 0;
    bool m_hasContext = false;
    bool m_hasCard = false;
};

}  // namespace zan::mondex
