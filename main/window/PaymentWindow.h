#pragma once
// The payment window: the modal dialog (template 129) in which the buyer
// picks a payment method, fills the method module's pages in the host area
// and pays. It asks the payment server for the merchant's information when
// it opens, starts on the first method 60 ms later, and ends with OK (1)
// only after the cipher step has produced the payment (or the mobile-phone
// module finished on its own), with Cancel (2) otherwise.
//
// It serves the loader (main/window/ModuleLoader.h) through a small surface
// object of its own: the loader loads and releases the modules and lays the
// bottom buttons out through it.

#include <array>
#include <cstdint>

#include "fx/CString.h"
#include "main/window/BottomLayout.h"
#include "main/window/MethodGate.h"
#include "main/window/MethodSettings.h"
#include "main/window/ModuleLoader.h"
#include "main/window/PaymentRun.h"
#include "skin/SkinButton.h"
#include "skin/SkinDialog.h"
#include "zan/Module.h"

namespace zan::main {

// The dialog results (kPaid, kCancelled) are in PaymentRun.h.

class PaymentWindow : public zan::skin::SkinDialog {
public:
    explicit PaymentWindow(const PaymentRun& run, Window* parent = nullptr);
    ~PaymentWindow() override;

    // What set-up read and decided (for the window's tests and the gallery).
    const MethodSettings& Settings() const { return m_settings; }
    const CString& Title() const { return m_title; }
    const CString& BannerPage() const { return m_banner; }
    MethodNumber StartMethod() const { return m_startMethod; }
    const ModuleLoader& Loader() const { return m_loader; }
    bool ForceCancelMark() const { return m_forceCancel; }

    // For the gallery: method `number`'s page of `step` as the loader shows
    // it, with the method's button selected and the bottom buttons laid out
    // for that step, without the gate's questions. False when the module
    // answered no page. ReleaseModule closes the page and frees the module.
    bool ShowStepForPicture(MethodNumber number, int step);
    void ReleaseModule() { m_loader.UnloadModule(); }

    // What the loader asks of the window (LoaderSurface).
    Window* HostArea();
    void HideBottomButtons();
    void LayOutBottomButtons(MethodNumber number);
    void ShowAccumulationButton(bool shown);
    void EnableMethodButtons(bool enabled);
    void ApplyMethodListAfterDownload();

    intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam) override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, Window* control) override;
    void OnOK() override;
    void OnCancel() override;
    bool PreTranslateEvent(Window* target, QEvent& event) override;

private:
    // The loader's view of this window. A separate object because the
    // surface's accessor of the window bears the window class's own name.
    class Surface final : public LoaderSurface {
    public:
        explicit Surface(zan::main::PaymentWindow& window) : m_window(window) {}
        Window* PaymentWindow() override;
        Window* HostArea() override;
        Rect ScreenRect() override;
        void HideBottomButtons() override;
        void LayOutBottomButtons(MethodNumber number) override;
        void ShowAccumulationButton(bool shown) override;
        void EnableMethodButtons(bool enabled) override;
        void ApplyMethodListAfterDownload() override;

    private:
        zan::main::PaymentWindow& m_window;
    };

    void readMerchantInformation();
    void setUpButtons();

    // The buyer's (or the start timer's) choice of method `number`.
    void activateMethod(MethodNumber number);
    void runGateSteps(MethodNumber number, const GateAnswer& answer);
    void switchToMethod(MethodNumber number);
    void loadOrForget(MethodNumber number);
    void refreshMethodLook(MethodNumber number);

    void pressOk();
    void pressNext();
    void pressBack();
    void pressCancel();
    void pressAccumulate();
    void runNotification(uintptr_t code, intptr_t argument);
    // The cipher step; `unloadFirst` releases the module before ending with OK.
    void payAndEnd(bool unloadFirst);

    void showInPlaceOf(int shownId, int hiddenId);
    void setMethodChecked(MethodNumber number, bool checked);
    void applyButtonStates(const std::vector<ButtonState>& states);
    bool isShown(int id) const;
    void copyPrice();

    PaymentRun m_run;
    Surface m_surface{*this};
    ModuleLoader m_loader;
    MethodSettings m_settings;
    CString m_title;
    CString m_banner;
    CString m_helpUrl;

    MethodNumber m_startMethod = method::None;
    MethodNumber m_lastPressed = method::None;
    MethodNumber m_previousMethod = method::Card;
    bool m_ispHandOver = false;
    bool m_forceCancel = false;

    // The nine method buttons in template order, then OK, Next, Back,
    // Cancel and the accumulation button.
    std::array<zan::skin::SkinButton, 14> m_buttons;
};

}  // namespace zan::main
