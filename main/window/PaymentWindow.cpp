/*
 * The payment dialog's behaviour from set-up to its result. Set-up reads the merchant information
 * reply, prunes the method list, skins the fourteen buttons and arms the start timer, whose tick
 * activates the first method. Button presses and module notifications move the shared
 * ModuleLoader's current method and step, and every page load goes through loadOrForget. The
 * loader reaches back into the window only through Surface, to hide, show and place the bottom
 * buttons. The dialog ends with kPaid only after the cipher step loads, or when the mobile-phone
 * module reports its last page; every other exit ends with kCancelled.
 */
#include "main/window/PaymentWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>

#include "fx/MessageBox.h"
#include "fx/ui/BrowserView.h"
#include "fx/ui/FontTexts.h"
#include "main/command/Bindings.h"
#include "main/command/Browser.h"
#include "main/command/ReplyValue.h"
#include "main/window/ApplyMethodList.h"
#include "main/window/FirstMethod.h"
#include "main/window/PaymentControls.h"
#include "main/window/PruneMethodList.h"
#include "main/window/ServerPages.h"
#include "main/window/StartLock.h"
#include "main/window/WindowTexts.h"

namespace zan::main {

namespace {

// The colour passed with both images of every button in setUpButtons as its transparent key.
constexpr fx::COLORREF kTransparentKey = fx::RGB(255, 0, 255);
constexpr fx::COLORREF kTitleColor = fx::RGB(140, 246, 245);
constexpr int kTitleHeight = 13;
constexpr int kTitleWeight = 700;
// The third argument of the merchant information CallConnectCgi call, made once at set-up.
constexpr int kMerchantInfoTimeoutMs = 3000;
// Where the Nemo button stands, below the others, in client pixels.
constexpr int kNemoX = 5, kNemoY = 244;

// A notification the window carries out once the module's call has
// returned: a module must never find its own library released, or its page
// destroyed, under the call it is still making.
constexpr unsigned kRunNotification = fx::WM_USER + 1100;

// A button's control id and the two image ids handed to SetImages, the "in" image first.
struct ButtonLook {
    int id;
    int in, out;
};
// In the order of PaymentWindow::m_buttons: the nine method buttons, then
// OK, Next, Back, Cancel and point accumulation.
constexpr ButtonLook kLooks[] = {
    {1027, 176, 175}, {1028, 178, 177}, {1029, 180, 179}, {1030, 169, 189}, {1031, 182, 181},
    {1032, 186, 185}, {1033, 184, 183}, {1034, 197, 198}, {1035, 235, 234},
    {ids::kOk, 305, 304}, {ids::kNext, 303, 302}, {ids::kBack, 297, 296}, {ids::kCancel, 299, 298},
    {ids::kAccumulate, 312, 311},
};
// The first nine entries of kLooks and m_buttons; EnableMethodButtons walks only these.
constexpr size_t kMethodButtons = 9;
// Equal to kMethodButtons because the bottom buttons directly follow the method buttons; from this
// index on, buttons get the system button-face colour as background.
constexpr size_t kFirstBottomButton = 9;

// setMethodChecked and applyButtonStates index m_buttons by id minus kFirstMethodButton, so this
// id range must match the first nine kLooks entries in order.
bool isMethodButton(int id) { return id >= ids::kFirstMethodButton && id <= ids::kLastMethodButton; }

// Compares the lowered text, so "Card" and "CARD" both count as forced to card.
bool forcedToCard(const CString& forcedMethod) { return LowerCase(forcedMethod) == CString("card"); }

}  // namespace

// Members are built in declaration order, so m_surface exists before m_loader receives it.
PaymentWindow::PaymentWindow(const PaymentRun& run, Window* parent)
    : zan::skin::SkinDialog(ids::kPaymentDialog, parent), m_run(run), m_loader(m_surface, run)
{
}

PaymentWindow::~PaymentWindow() = default;

// ---- set-up ---------------------------------------------------------------

bool PaymentWindow::OnInitDialog()
{
    SetBackground(ids::kBackgroundImage, zan::skin::kDrawCenter);
    // Runs before pruning because it replaces all of m_settings, methodList included.
    readMerchantInformation();
    // With "neticharge" anywhere in acceptMethod, the "ZANcard" entry and one separator after it
    // leave the list; otherwise the list stays as read.
    m_settings.methodList = PruneMethodList(m_settings.methodList, m_run.session->acceptMethod);

    Window* title = GetDlgItem(ids::kTitle);
    title->SetFont(fx::texts::kGulim, kTitleHeight, kTitleWeight);
    title->SetTextColor(kTitleColor);
    title->SetWindowText(m_title.c_str());
    // Without a reply this is "about:blank".
    fx::BrowserView(GetDlgItem(ids::kBanner)).Navigate(m_banner.c_str());

    m_helpUrl = ServerPageUrl(m_run.session->pluginUrl, kHelpPath);
    GetDlgItem(ids::kHelpLink)->SetCursorResource(ids::kHandCursor);

    setUpButtons();
    // Until a module sets this to 1, pressOk and pressBack treat the run as no combined point
    // payment.
    m_run.session->combinedPointState = 0;
    // Next stays hidden until the layout swaps it in for OK.
    GetDlgItem(ids::kNext)->ShowWindow(fx::SW_HIDE);
    // Scripted runs apply their first line only once the start timer has
    // chosen the first method.
    MarkStarting();
    // The first method is chosen in WindowProc when this timer fires.
    SetTimer(ids::kStartTimer, ids::kStartDelayMs);
    return true;
}

void PaymentWindow::readMerchantInformation()
{
    // Stays empty when no merchant information URL can be built; ReadMethodSettings still reads
    // it.
    CString reply;
    const CString url = ServerPageUrl(m_run.session->pluginUrl, kMerchantInfoPath);
    if (!url.IsEmpty())
        reply = CallConnectCgi(url.c_str(), MerchantInfoRequestBody(m_run.session->mid).c_str(),
                               kMerchantInfoTimeoutMs);
    m_settings = ReadMethodSettings(reply);
    m_title = texts::kDefaultTitle;
    m_banner = "about:blank";
    // Without a reply the merchant record keeps its acceptOptions and payco.
    if (!m_settings.fromReply)
        return;  // no reply: the defaults, and the merchant record as it was
    m_run.merchant->acceptOptions = m_settings.acceptOptions;
    // A notice never reaches the banner: the banner shows the "url" value,
    // even an empty one.
    m_banner = GetReplyValue(reply, "url");
    m_run.merchant->payco = GetReplyValue(reply, "payco");
    // Unlike the banner, the title only changes for a non-empty name.
    if (CString name = GetReplyValue(reply, "name"); !name.IsEmpty())
        m_title = name;
}

void PaymentWindow::setUpButtons()
{
    // m_buttons and kLooks are walked together; both hold fourteen entries in the same order.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        zan::skin::SkinButton& button = m_buttons[i];
        const ButtonLook& look = kLooks[i];
        button.Attach(look.id, this);
        button.SetImages(look.in, kTransparentKey, look.out, kTransparentKey);
        button.SetCursor(ids::kHandCursor);
        button.SetDrawBorder(false);
        if (i >= kFirstBottomButton)
            button.SetColor(zan::skin::kColorBackgroundIn, fx::GetSysColor(fx::COLOR_BTNFACE));
        // Only buttons that FindMethodByButton knows and whose method has a tooltip get one.
        if (const MethodInfo* m = FindMethodByButton(look.id); m && m->tooltip)
            button.SetTooltipText(m->tooltip);
    }
    // The SetUp moment of the method list decides which method buttons start enabled.
    applyButtonStates(ApplyMethodList(ListMoment::SetUp, m_settings.methodList, m_settings.optionFlag));
    Window* nemo = GetDlgItem(ids::kNemoButton);
    const Rect r = nemo->GetRectInParent();
    // The Nemo button keeps its own size and only moves.
    nemo->MoveWindow(kNemoX, kNemoY, r.width(), r.height());
    // OK is shown later in Next's place, never at set-up.
    GetDlgItem(ids::kOk)->ShowWindow(fx::SW_HIDE);
}

// ---- messages -------------------------------------------------------------

intptr_t PaymentWindow::WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case fx::WM_TIMER:
        // Killed before anything else so the first method is activated only once.
        if (wParam == ids::kStartTimer) {
            KillTimer(ids::kStartTimer);
            activateMethod(FirstMethod(m_run.session->goPayMethod, m_run.session->cyberMoneyKind));
            MarkStarted();
            return 0;
        }
        // The module timer is killed and nothing more is done.
        if (wParam == ids::kModuleTimer) {
            KillTimer(ids::kModuleTimer);
            return 0;
        }
        break;
    case zan::module::kNotify:
        // The module's call gets 1 at once; the same code and argument come back as
        // kRunNotification and are handled after it.
        fx::PostMessage(this, kRunNotification, wParam, lParam);
        return 1;
    case kRunNotification:
        runNotification(wParam, lParam);
        return 0;
    default:
        break;
    }
    return zan::skin::SkinDialog::WindowProc(message, wParam, lParam);
}

bool PaymentWindow::OnCommand(int id, int code, Window* control)
{
    if (isMethodButton(id)) {
        const MethodInfo* m = FindMethodByButton(id);
        // Pressing the current method again neither passes through the gate nor reloads the page.
        if (m->number == m_loader.currentMethod) {
            // The current method's button never reacts (a key may still
            // reach it): it stays selected and the page stays.
            setMethodChecked(m->number, true);
            return true;
        }
        activateMethod(m->number);
        return true;
    }
    switch (id) {
    case ids::kOk: pressOk(); return true;
    case ids::kNext: pressNext(); return true;
    case ids::kBack: pressBack(); return true;
    case ids::kCancel: pressCancel(); return true;
    case ids::kAccumulate: pressAccumulate(); return true;
    case ids::kHelpLink:
        // Opened in the background: the modal window keeps answering.
        if (!m_helpUrl.IsEmpty())
            OpenInBrowser(m_helpUrl.c_str());
        return true;
    default:
        return zan::skin::SkinDialog::OnCommand(id, code, control);
    }
}

// Enter without Next: the window has no default button, and only the
// cipher step may end it with OK.
void PaymentWindow::OnOK() {}

// Escape and the close box go through pressCancel, so they do nothing while the loader is busy.
void PaymentWindow::OnCancel() { pressCancel(); }

bool PaymentWindow::PreTranslateEvent(Window* target, QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent&>(event).key();
        // Enter acts as Next only while Next is shown; otherwise the key goes on to the base
        // class.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && isShown(ids::kNext)) {
            pressNext();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const MethodInfo* current = FindMethod(m_loader.currentMethod);
        // Only events on the current payment method's own button, a direct child of this window,
        // are filtered here.
        if (!target || !current || !IsPaymentMethod(current->number) || target->GetDlgCtrlID() != current->buttonId ||
            target->GetParent() != this)
            break;
        if (event.type() == QEvent::MouseButtonPress)
            return static_cast<QMouseEvent&>(event).button() == Qt::LeftButton;
        // Moves and double-clicks are consumed unless the loader is busy.
        return !m_loader.busy;
    }
    default:
        break;
    }
    return zan::skin::SkinDialog::PreTranslateEvent(target, event);
}

// ---- methods --------------------------------------------------------------

void PaymentWindow::activateMethod(MethodNumber number)
{
    // The card family records where the buyer came from (Card when nothing was loaded) and what
    // was pressed; refreshMethodLook uses both when forced to card.
    if (number == method::Card || number == method::Isp || number == method::Netimoney) {
        m_previousMethod = m_loader.currentMethod == method::None ? method::Card : m_loader.currentMethod;
        m_lastPressed = number;
    }
    GateFacts facts;
    facts.busy = m_loader.busy;
    facts.loopPay = m_run.loopPayFlag != 0;
    facts.forcedMethod = m_run.session->goPayMethod;
    facts.acceptText = m_run.session->acceptMethod;
    facts.methodList = m_settings.methodList;
    facts.startMethod = m_startMethod;
    const GateAnswer answer = MethodGate(number, facts);
    // An ignored choice shows no message and leaves the buttons as they are.
    if (answer.outcome == GateOutcome::Ignored)
        return;
    // Steps run for any outcome other than Ignored; only Pass actually changes the method.
    runGateSteps(number, answer);
    if (answer.outcome == GateOutcome::Pass)
        switchToMethod(number);
}

void PaymentWindow::runGateSteps(MethodNumber number, const GateAnswer& answer)
{
    for (GateStep step : answer.steps) {
        if (step == GateStep::RefreshLook) {
            refreshMethodLook(number);
        } else {
            const GateMessage& m = answer.message;
            // With a caption the box is owned by this window or by none, as the gate says; without
            // one AfxMessageBox is used.
            if (m.caption)
                fx::MessageBox(m.ownedByWindow ? this : nullptr, m.text.c_str(), m.caption, m.style);
            else
                fx::AfxMessageBox(m.text.c_str(), m.style);
        }
    }
}

void PaymentWindow::switchToMethod(MethodNumber number)
{
    PaySession& session = *m_run.session;
    const MethodNumber current = m_loader.currentMethod;
    switch (number) {
    // Card always unloads the module and clears the OCB point fields and the step, even when Card
    // is current, but loads its page only when coming from another method.
    case method::Card:
        m_loader.UnloadModule();
        session.combinedPointState = 0;
        session.ocbPayOption.Empty();
        session.ocbPointAmount.Empty();
        session.ocbCardNumber.Empty();
        session.ocbPassword.Empty();
        m_loader.step = 0;
        if (current != method::Card) {
            refreshMethodLook(current);
            copyPrice();
            loadOrForget(method::Card);
        }
        return;
    case method::Account:
        // The price is restored even when Account is already current, before returning.
        copyPrice();
        if (current == method::Account)
            return;
        refreshMethodLook(current);
        m_loader.step = 0;
        loadOrForget(method::Account);
        return;
    default:
        if (current == number)
            return;
        refreshMethodLook(current);
        m_loader.step = 0;
        // The point and Nemo methods keep the amount the buyer has left.
        if (number != method::OcbPoint && number != method::Nemo)
            copyPrice();
        loadOrForget(number);
        return;
    }
}

bool PaymentWindow::ShowStepForPicture(MethodNumber number, int step)
{
    setMethodChecked(number, true);
    m_loader.step = step;
    loadOrForget(number);
    // True only when the module produced a page window.
    return m_loader.moduleWindow != nullptr;
}

void PaymentWindow::loadOrForget(MethodNumber number)
{
    // A method that loads nothing is forgotten, so the next refreshMethodLook takes its start-lock
    // branch.
    if (m_loader.LoadMethodModule(number) == 0)
        m_loader.currentMethod = method::None;
}

void PaymentWindow::refreshMethodLook(MethodNumber number)
{
    // These two have no method button to refresh.
    if (number == method::PointAccumulation || number == method::CipherStep)
        return;
    // With nothing loaded, the start lock decides the start method, the disabled buttons and the
    // selected button.
    if (m_loader.currentMethod == method::None) {
        const StartLock lock = StartLockFor(m_run.session->goPayMethod, m_settings.optionFlag);
        m_startMethod = lock.startMethod;
        applyButtonStates(lock.disabled);
        setMethodChecked(m_startMethod, true);
        return;
    }
    // Set by the card module's kToIsp notification: Card is unchecked, ISP checked, and the flag
    // is used once.
    if (m_ispHandOver) {
        setMethodChecked(method::Card, false);
        setMethodChecked(method::Isp, true);
        m_ispHandOver = false;
        return;
    }
    const bool combinedPoint = m_run.session->combinedPointState == 1;
    // In a combined point payment the card button stays checked.
    if (!(number == method::Card && combinedPoint))
        setMethodChecked(number, false);
    if (!forcedToCard(m_run.session->goPayMethod))
        return;
    // Forced to "card", the three card-family buttons stand for one choice:
    // the one the buyer went to stays selected.
    switch (number) {
    // Example: forced to "card", on Card, the buyer presses Isp; activateMethod sets m_lastPressed
    // to Isp, switchToMethod refreshes Card, and this branch checks Isp again after Card was
    // unchecked.
    case method::Card:
        if (m_lastPressed == method::Isp)
            setMethodChecked(method::Isp, true);
        else if (m_lastPressed == method::Netimoney)
            setMethodChecked(method::Netimoney, true);
        break;
    case method::Isp:
        setMethodChecked(m_previousMethod == method::Netimoney || m_lastPressed == method::Netimoney
                             ? method::Netimoney
                             : method::Card,
                         true);
        break;
    case method::Netimoney:
        setMethodChecked(m_previousMethod == method::Isp || m_lastPressed == method::Isp ? method::Isp : method::Card,
                         true);
        break;
    default:
        break;
    }
}

// ---- bottom buttons -------------------------------------------------------

void PaymentWindow::pressOk()
{
    if (!m_loader.moduleWindow) {
        fx::AfxMessageBox(texts::kChooseMethod);
        return;
    }
    // A module that answers 0 has refused OK, and the window does nothing more.
    if (m_loader.SendToModuleWindow(zan::module::kOk) == 0)
        return;
    // Account's OK moves to its next page and locks the method buttons until Back.
    if (m_loader.currentMethod == method::Account) {
        EnableMethodButtons(false);
        ++m_loader.step;
        loadOrForget(method::Account);
        return;
    }
    if (m_run.session->payMethod == CString("OCBPoint") && m_run.session->combinedPointState == 1) {
        // The card pays what the points leave.
        m_loader.savedMethod = m_loader.currentMethod;
        m_loader.UnloadModule();
        loadOrForget(method::Card);
        return;
    }
    payAndEnd(true);
}

void PaymentWindow::payAndEnd(bool unloadFirst)
{
    // A loaded cipher step is the only way to end with kPaid here; if it fails the method is
    // forgotten, its library released and the run cancelled.
    if (m_loader.LoadMethodModule(method::CipherStep) != 0) {
        if (unloadFirst)
            m_loader.UnloadModule();
        EndDialog(kPaid);
        return;
    }
    m_loader.currentMethod = method::None;
    m_loader.ReleaseModuleLibrary();
    EndDialog(kCancelled);
}

void PaymentWindow::pressNext()
{
    if (!m_loader.moduleWindow)
        return;
    if (m_loader.SendToModuleWindow(zan::module::kNext) == 0)
        return;
    // Past step 1 the mobile-phone module advances itself through kAdvance, so Next does not move
    // the step.
    if (m_loader.currentMethod == method::MobilePhone && m_loader.step > 1)
        return;
    ++m_loader.step;
    loadOrForget(m_loader.currentMethod);
}

void PaymentWindow::pressBack()
{
    if (!m_loader.moduleWindow)
        return;
    // In a combined point payment Back always takes the card branch below.
    if (m_run.session->combinedPointState == 1)
        m_loader.currentMethod = method::Card;
    if (m_loader.currentMethod == method::Card) {
        // Back from the card part of a combined payment: the point page again.
        m_loader.UnloadModule();
        m_loader.step = 1;
        loadOrForget(m_loader.savedMethod);
        m_loader.savedMethod = method::None;
        return;
    }
    if (m_loader.step > 0) {
        // Step 3 of the mobile-phone method waits for the ARS call and cannot go back.
        if (m_loader.currentMethod == method::MobilePhone && m_loader.step == 3) {
            fx::AfxMessageBox(texts::kAwaitingArsCall);
            return;
        }
        EnableMethodButtons(true);
        ApplyMethodListAfterDownload();
        // Example: from step 3 the step becomes 2 and m_forceCancel is set; LayOutBottomButtons
        // passes it to LayOutBottom and clears it when told.
        if (m_loader.step > 2)
            m_forceCancel = true;
        --m_loader.step;
        // The step is lowered first; the page reloads only if the module accepts Back.
        if (m_loader.SendToModuleWindow(zan::module::kBack) != 0)
            loadOrForget(m_loader.currentMethod);
        return;
    }
    // At step 0 with no method, Back ends the dialog like Cancel.
    if (m_loader.currentMethod == method::None) {
        EndDialog(kCancelled);
        return;
    }
    // At step 0 with a method, its page closes and OK takes Next's place when Next was shown.
    m_loader.UnloadModule();
    ShowAccumulationButton(false);
    if (isShown(ids::kNext))
        showInPlaceOf(ids::kOk, ids::kNext);
}

void PaymentWindow::pressCancel()
{
    // Cancel is ignored while the loader is busy.
    if (m_loader.busy)
        return;
    if (m_loader.moduleWindow && m_loader.SendToModuleWindow(zan::module::kCancel) != 0)
        m_loader.moduleWindow = nullptr;  // the module has closed its page itself
    m_loader.UnloadModule();
    EndDialog(kCancelled);
}

void PaymentWindow::pressAccumulate()
{
    if (m_loader.busy)
        return;
    // The accumulation module starts at step 0 on the requested price; its button stays only when
    // loading failed.
    m_loader.step = 0;
    copyPrice();
    const bool accumulated = m_loader.LoadMethodModule(method::PointAccumulation) != 0;
    ShowAccumulationButton(!accumulated);
    m_loader.EndAccumulation();
}

void PaymentWindow::runNotification(uintptr_t code, intptr_t argument)
{
    switch (code) {
    case zan::module::notify::kLastPage:
        // Account's last page shows Back and puts OK where Next was, unless OK is already shown.
        if (m_loader.currentMethod == method::Account) {
            GetDlgItem(ids::kBack)->ShowWindow(fx::SW_SHOW);
            if (!isShown(ids::kOk))
                showInPlaceOf(ids::kOk, ids::kNext);
        } else if (m_loader.currentMethod == method::MobilePhone) {
            // The phone company has taken the payment: no cipher step.
            m_loader.currentMethod = 0;
            m_loader.moduleWindow = nullptr;
            m_loader.step = 0;
            EndDialog(kPaid);
        }
        return;
    case zan::module::notify::kFinished:
        if (argument == zan::module::finish::kAsBack) {
            pressBack();
        } else if (argument == zan::module::finish::kAfterPause) {
            // Waits 100 ms before loading the cipher step and releasing the module.
            QThread::msleep(100);
            payAndEnd(true);
        } else {
            // Any other finish code goes to the cipher step without releasing the module first.
            payAndEnd(false);
        }
        return;
    case zan::module::notify::kAdvance:
        // Without a page the advance is ignored.
        if (!m_loader.moduleWindow)
            return;
        // Except at step 2, the mobile-phone module must accept Next before the step advances.
        if (m_loader.currentMethod == method::MobilePhone && m_loader.step != 2 &&
            m_loader.SendToModuleWindow(zan::module::kNext) == 0)
            return;
        ++m_loader.step;
        loadOrForget(m_loader.currentMethod);
        return;
    case zan::module::notify::kAbort:
        QThread::msleep(10);
        m_loader.UnloadModule();
        EndDialog(kCancelled);
        return;
    case zan::module::notify::kToIsp:
        // Set before activateMethod so refreshMethodLook takes its hand-over branch.
        m_ispHandOver = true;
        activateMethod(method::Isp);
        return;
    default:
        return;  // 105, the download window's, and unknown codes: nothing
    }
}

// ---- the loader's surface -------------------------------------------------

Window* PaymentWindow::HostArea() { return GetDlgItem(ids::kHostArea); }

void PaymentWindow::HideBottomButtons()
{
    // Next is not among these; it is hidden or shown only by swaps with OK.
    for (int id : {ids::kBack, ids::kOk, ids::kCancel})
        GetDlgItem(id)->ShowWindow(fx::SW_HIDE);
}

void PaymentWindow::LayOutBottomButtons(MethodNumber number)
{
    BottomFacts facts;
    facts.step = m_loader.step;
    facts.combinedPointState = m_run.session->combinedPointState;
    facts.nextShown = isShown(ids::kNext);
    facts.forceCancel = m_forceCancel;
    const BottomLayout layout = LayOutBottom(number, facts);
    // Swaps run in the order LayOutBottom lists them, before the show flags are applied.
    for (PlaceSwap swap : layout.swaps) {
        if (swap == PlaceSwap::OkInNextPlace)
            showInPlaceOf(ids::kOk, ids::kNext);
        else
            showInPlaceOf(ids::kNext, ids::kOk);
    }
    if (layout.showOk)
        GetDlgItem(ids::kOk)->ShowWindow(fx::SW_SHOW);
    if (layout.showCancel)
        GetDlgItem(ids::kCancel)->ShowWindow(fx::SW_SHOW);
    if (layout.showBack)
        GetDlgItem(ids::kBack)->ShowWindow(fx::SW_SHOW);
    if (layout.clearForceCancel)
        m_forceCancel = false;
}

void PaymentWindow::ShowAccumulationButton(bool shown)
{
    GetDlgItem(ids::kAccumulate)->ShowWindow(shown ? fx::SW_SHOW : fx::SW_HIDE);
}

void PaymentWindow::EnableMethodButtons(bool enabled)
{
    // Only the nine method buttons; the bottom buttons keep their state.
    for (size_t i = 0; i < kMethodButtons; ++i)
        m_buttons[i].EnableWindow(enabled);
}

void PaymentWindow::ApplyMethodListAfterDownload()
{
    applyButtonStates(ApplyMethodList(ListMoment::AfterDownload, m_settings.methodList, m_settings.optionFlag));
}

// Each surface call forwards to the window's member of the same name.
Window* PaymentWindow::Surface::PaymentWindow() { return &m_window; }
Window* PaymentWindow::Surface::HostArea() { return m_window.HostArea(); }
Rect PaymentWindow::Surface::ScreenRect() { return m_window.GetWindowRect(); }
void PaymentWindow::Surface::HideBottomButtons() { m_window.HideBottomButtons(); }
void PaymentWindow::Surface::LayOutBottomButtons(MethodNumber number) { m_window.LayOutBottomButtons(number); }
void PaymentWindow::Surface::ShowAccumulationButton(bool shown) { m_window.ShowAccumulationButton(shown); }
void PaymentWindow::Surface::EnableMethodButtons(bool enabled) { m_window.EnableMethodButtons(enabled); }
void PaymentWindow::Surface::ApplyMethodListAfterDownload() { m_window.ApplyMethodListAfterDownload(); }

// ---- helpers --------------------------------------------------------------

void PaymentWindow::showInPlaceOf(int shownId, int hiddenId)
{
    Window* shown = GetDlgItem(shownId);
    Window* hidden = GetDlgItem(hiddenId);
    // The shown control takes the hidden one's rectangle, so OK and Next share one place.
    shown->MoveWindow(hidden->GetRectInParent());
    shown->ShowWindow(fx::SW_SHOW);
    hidden->ShowWindow(fx::SW_HIDE);
}

void PaymentWindow::setMethodChecked(MethodNumber number, bool checked)
{
    const MethodInfo* m = FindMethod(number);
    // Numbers FindMethod does not know, or whose button lies outside the method range, change
    // nothing.
    if (!m || !isMethodButton(m->buttonId))
        return;
    m_buttons[size_t(m->buttonId - ids::kFirstMethodButton)].SetCheck(checked ? 1 : 0);
}

void PaymentWindow::applyButtonStates(const std::vector<ButtonState>& states)
{
    // States for methods without a method button are skipped.
    for (const ButtonState& state : states)
        if (const MethodInfo* m = FindMethod(state.method); m && isMethodButton(m->buttonId))
            m_buttons[size_t(m->buttonId - ids::kFirstMethodButton)].EnableWindow(state.enabled);
}

bool PaymentWindow::isShown(int id) const
{
    const Window* control = GetDlgItem(id);
    // A missing control counts as hidden.
    return control && control->IsShown();
}

// Restores the amount to the requested price; switchToMethod skips this for the point and Nemo
// methods.
void PaymentWindow::copyPrice() { m_run.session->price = m_run.session->requestedPrice; }

}  // namespace zan::main
