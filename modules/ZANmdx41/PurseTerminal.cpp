/*
 * Talks to a smart card through winscard.dll, loaded at run time, and sends the purse commands
 * over that link. Open resolves the entry points, establishes a context, takes the first reader
 * name and connects with T=1. The destructor undoes only the steps whose flag was set, so a
 * terminal abandoned halfway through Open cleans up when its unique_ptr is dropped. Read,
 * VerifyPin and Debit each build one command, pass it through transmit and parse the answer.
 */
#include "PurseTerminal.h"

#include <string>

#include "fx/MachineRoot.h"

namespace zan::mondex {

std::unique_ptr<PurseTerminal> PurseTerminal::Open()
{
    auto terminal = std::make_unique<PurseTerminal>();
    // The library as the runtime finds every library: in the system directory.
    terminal->m_library = fx::Library::Load((fx::SystemDirectory() + "/winscard.dll").c_str());
    const fx::Library& lib = terminal->m_library;
    auto establish = lib.Function<scard::EstablishContextFn>("SCardEstablishContext");
    auto list = lib.Function<scard::ListReadersFn>("SCardListReaders");
    auto connect = lib.Function<scard::ConnectFn>("SCardConnect");
    terminal->m_transmit = lib.Function<scard::TransmitFn>("SCardTransmit");
    terminal->m_disconnect = lib.Function<scard::DisconnectFn>("SCardDisconnect");
    terminal->m_release = lib.Function<scard::ReleaseContextFn>("SCardReleaseContext");
    // All six functions must resolve. The three kept as members are the ones transmit and the
    // destructor call later.
    if (!establish || !list || !connect || !terminal->m_transmit || !terminal->m_disconnect || !terminal->m_release)
        return nullptr;
    if (establish(0, nullptr, nullptr, &terminal->m_context) != scard::kSuccess)
        return nullptr;
    // The flag is set at once, so a later failure that returns null still releases the context in
    // the destructor.
    terminal->m_hasContext = true;
    uint32_t length = 0;
    // The first call only asks for the size of the reader list. Fewer than 2 characters can't hold
    // a name and its terminator, and more than 4096 is refused to bound the allocation.
    if (list(terminal->m_context, nullptr, nullptr, &length) != scard::kSuccess || length < 2 || length > 4096)
        return nullptr;
    std::string readers(length, '\0');
    // The second call writes the list and may report a new length. A length beyond the buffer is
    // refused.
    if (list(terminal->m_context, nullptr, readers.data(), &length) != scard::kSuccess || length > readers.size())
        return nullptr;
    // The list holds names separated by NULs. Forcing the last byte to NUL keeps c_str inside the
    // buffer, and it yields just the first reader's name.
    readers.back() = '\0';  // the first name ends at its NUL whatever the library wrote
    uint32_t protocol = 0;
    if (connect(terminal->m_context, readers.c_str(), 0, scard::kProtocolT1, &terminal->m_card, &protocol) !=
        scard::kSuccess)
        return nullptr;
    terminal->m_hasCard = true;
    return terminal;
}

PurseTerminal::~PurseTerminal()
{
    if (m_hasCard)
        m_disconnect(m_card, 0);
    if (m_hasContext)
        m_release(m_context);
}

purse::Bytes PurseTerminal::transmit(const purse::Bytes& command)
{
    uint8_t buffer[scard::kMaxAnswer];
    uint32_t length = sizeof buffer;
    // length goes in as the buffer size and comes back as the answer size. A failed call, or a
    // size claiming more than the buffer, gives an empty answer.
    if (m_transmit(m_card, nullptr, command.data(), uint32_t(command.size()), nullptr, buffer, &length) !=
            scard::kSuccess ||
        length > sizeof buffer)
        return {};
    return purse::Bytes(buffer, buffer + length);
}

std::optional<purse::PurseView> PurseTerminal::Read() { return purse::ParseReadPurse(transmit(purse::ReadPurseCommand())); }

uint16_t PurseTerminal::VerifyPin(std::string_view pin)
{
    auto command = purse::VerifyPinCommand(pin);
    // A PIN that the command builder rejects is answered with kWrongLength, without sending
    // anything to the card.
    if (!command)
        return purse::status::kWrongLength;
    return purse::StatusOf(transmit(*command));
}

uint16_t PurseTerminal::Debit(uint32_t amount, uint32_t counter, std::optional<purse::DebitDone>* done)
{
    const purse::Bytes answer = transmit(purse::DebitCommand(amount, counter));
    // done is filled whatever the status, so callers must check both, as the purse page does.
    if (done)
        *done = purse::ParseDebit(answer);
    return purse::StatusOf(answer);
}

}  // namespace zan::mondex
