#include "main/window/ModuleLoader.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "fx/Files.h"
#include "fx/MachineRoot.h"
#include "fx/MessageBox.h"
#include "fx/ui/Window.h"
#include "main/command/Bindings.h"
#include "main/command/LoopPayList.h"
#include "zan/Exports.h"
#include "zan/Module.h"

namespace zan::main {

namespace {

// The module file of each number; the account transfer's depends on
// "bankapi", so it is chosen in moduleFile below.
struct ModuleEntry {
    MethodNumber number;
    const char* file;
};
constexpr ModuleEntry kModules[] = {
    {method::Card, zan::kCardModule},
    {method::Isp, zan::kIspModule},
    {method::Account, nullptr},
    {method::Netimoney, zan::kNetimoneyModule},
    {method::OcbPoint, zan::kPointModule},
    {method::Mondex, zan::kMondexModule},
    {method::Securities, zan::kSecuritiesModule},
    {method::PointAccumulation, zan::kPointModule},
    {method::CipherStep, zan::kCryptLibrary},
    {method::MobilePhone, zan::kMobilePhoneModule},
    {method::Nemo, zan::kNemoModule},
};

const char* moduleFile(MethodNumber number, const PaySession& session)
{
    if (number == method::Account)
        return session.bankApi.CompareNoCase("finger") == 0 ? zan::kFingerAccountModule : zan::kAccountModule;
    for (const ModuleEntry& entry : kModules)
        if (entry.number == number)
            return entry.file;
    return nullptr;
}

// The fields the window writes into the session before the module loads.
void writeSessionFields(MethodNumber number, PaySession& session)
{
    const MethodInfo* info = FindMethod(number);
    if (!info || !info->payMethod)
        return;
    // A card paying the rest of a point payment keeps "OCBPoint".
    if (number == method::Card && session.combinedPointState != 0)
        return;
    session.payMethod = info->payMethod;
    if (info->cyberMoneyKind)
        session.cyberMoneyKind = info->cyberMoneyKind;
}

bool fits(const CString& text) { return text.GetLength() < kPathLimit; }

// "<system directory>/<file>", when it fits the protocol's path limit.
std::optional<CString> systemPath(const char* file)
{
    CString path = fx::SystemDirectory() + "/" + file;
    return fits(path) ? std::optional<CString>(path) : std::nullopt;
}

// What the cipher step overwrites in the session and the module left there:
// its payment data in "encrypted", and by method "paymethod" (the OCB rule),
// the OCB pay option, "sessionkey", the VCard card code and "uid". Put back
// before each item of a multiple payment, so that every item is built from
// the module's data and not from the message the item before produced.
struct ModuleData {
    CString encrypted, payMethod, ocbPayOption, sessionKey, vCardCode, uid;

    static ModuleData Take(const PaySession& s)
    {
        return {s.encrypted, s.payMethod, s.ocbPayOption, s.sessionKey, s.vCardCode, s.uid};
    }
    void PutBack(PaySession& s) const
    {
        s.encrypted = encrypted;
        s.payMethod = payMethod;
        s.ocbPayOption = ocbPayOption;
        s.sessionKey = sessionKey;
        s.vCardCode = vCardCode;
        s.uid = uid;
    }
};

}  // namespace

ModuleLoader::ModuleLoader(LoaderSurface& surface, const PaymentRun& run) : m_surface(surface), m_run(run) {}

ModuleLoader::~ModuleLoader()
{
    UnloadModule();
    m_saved.Release();
}

int ModuleLoader::UnloadModule()
{
    if (moduleWindow) {
        fx::SendMessage(moduleWindow, fx::WM_CLOSE);
        moduleWindow = nullptr;
    }
    m_module.Release();
    return 1;
}

void ModuleLoader::EndAccumulation()
{
    if (!m_accumulating)
        return;
    m_accumulating = false;
    m_module.Release();
    m_module = std::move(m_saved);
}

void ModuleLoader::ReleaseModuleLibrary() { m_module.Release(); }

intptr_t ModuleLoader::SendToModuleWindow(unsigned message)
{
    return moduleWindow ? fx::SendMessage(moduleWindow, message) : 0;
}

bool ModuleLoader::download(const char* file, const CString& localPath)
{
    CString url = m_run.session->pluginUrl + "files/" + file;
    // An address beyond the protocol's limit is never cut: nothing is fetched.
    if (!fits(url))
        return false;
    char urlBuffer[kPathLimit] = {};
    std::memcpy(urlBuffer, url.c_str(), size_t(url.GetLength()));

    Rect placement = m_surface.ScreenRect();
    m_surface.EnableMethodButtons(false);
    busy = true;
    const bool fetched = CallGetFile(urlBuffer, localPath, m_surface.PaymentWindow(), &placement) != 0;
    // After a failure the method buttons stay disabled: GetFile has told the
    // buyer, and only a new start of the window offers the methods again.
    if (fetched)
        m_surface.ApplyMethodListAfterDownload();
    busy = false;
    return fetched;
}

bool ModuleLoader::ensureInSystemDirectory(const char* file)
{
    auto path = systemPath(file);
    if (!path)
        return false;
    return fx::FileExists(*path) || download(file, *path);
}

bool ModuleLoader::loadLibraryFile(const char* file, const CString& path)
{
    m_module = fx::Library::Load(path);
    if (m_module)
        return true;
    if (!fx::FileExists(path)) {
        m_surface.ShowAccumulationButton(false);
        if (!download(file, path))
            return false;
        m_module = fx::Library::Load(path);
        if (m_module)
            return true;
    }
    // Still not loadable after its download, or present but no library: the
    // buyer hears why, and the load has failed.
    CString message;
    message.Format("Load Library Error[1] = %d", m_module.ErrorCode());
    fx::AfxMessageBox(message, fx::MB_OK);
    return false;
}

intptr_t ModuleLoader::failRole(MethodNumber number)
{
    // A failed accumulation leaves the card module as it was.
    if (number == method::PointAccumulation)
        EndAccumulation();
    else
        m_module.Release();
    return 0;
}

intptr_t ModuleLoader::LoadMethodModule(MethodNumber number)
{
    PaySession& session = *m_run.session;
    m_surface.HideBottomButtons();
    const char* file = moduleFile(number, session);
    if (!file)
        return 0;
    writeSessionFields(number, session);
    m_surface.LayOutBottomButtons(number);
    if (number == method::PointAccumulation) {
        savedMethod = currentMethod;
        m_saved = std::move(m_module);
        m_accumulating = true;
    }

    auto path = systemPath(file);
    if (!path)
        return failRole(number);

    if (number != currentMethod) {
        if (number == method::PointAccumulation) {
            if (moduleWindow)
                moduleWindow->ShowWindow(fx::SW_SHOW);
            m_surface.ShowAccumulationButton(false);
        } else {
            UnloadModule();
        }
        // The toolkit comes first for every module, the cipher library included.
        if (!ensureInSystemDirectory(zan::kToolkitLibrary))
            return failRole(number);
        if (number == method::Mondex && !ensureInSystemDirectory(zan::kSmartCardLibrary))
            return failRole(number);
        if (!loadLibraryFile(file, *path))
            return failRole(number);
    }

    // A library without the entry is a failed load, like one that cannot be loaded.
    auto entry = m_module.Function<zan::module::LoadDLLFn>(zan::module::kEntryName);
    if (!entry)
        return failRole(number);
    Window* window = m_surface.PaymentWindow();
    Window* hostArea = m_surface.HostArea();
    MerchantInfo* merchant = m_run.merchant;

    if (number == method::CipherStep) {
        if (!m_run.loopPayFlag)
            return entry(window, hostArea, &session, merchant, 1);
        return runMultiplePayment(entry);
    }
    if (number == method::PointAccumulation)
        return entry(window, hostArea, &session, merchant, step);

    // A page answered earlier by the same module is the module's to close.
    moduleWindow = reinterpret_cast<Window*>(entry(window, hostArea, &session, merchant, step));
    const bool combined = session.combinedPointState == 1;
    if (number == method::Card) {
        currentMethod = combined ? method::OcbPoint : method::Card;
    } else {
        currentMethod = number;
        session.combinedPointState = 0;
    }
    m_surface.ShowAccumulationButton(number == method::Card && !combined && session.acceptMethod.Find("OCB") >= 0);
    return 1;
}

intptr_t ModuleLoader::runMultiplePayment(zan::LoadDLLFn entry)
{
    PaySession& session = *m_run.session;
    const ModuleData moduleData = ModuleData::Take(session);
    // The count comes from the host; only the items that exist are walked,
    // and no more of them than a list can ever hold.
    const int last = m_run.loopPayList ? std::min(m_run.loopPayCount, LoopPayList::kMaxItems) : 0;
    for (int index = 1; index <= last; ++index) {
        LoopPayItem* item = m_run.loopPayList->Find(index);
        if (!item)
            continue;
        moduleData.PutBack(session);
        session.price = item->price;
        if (!item->price.IsEmpty())
            session.mid = item->mid;
        if (!entry(m_surface.PaymentWindow(), m_surface.HostArea(), &session, m_run.merchant, 1))
            return 0;
        item->sessionKey = session.sessionKey;
        item->encrypted = session.encrypted;
    }
    return 1;
}

}  // namespace zan::main
