#pragma once
// A module's page: a child dialog of one of the module's templates laid over
// the payment window's host area, answering the window's four messages
// through four small handlers. And the slot that holds the one page a module
// shows at a time.
//
//     class CardPage : public zan::modkit::Page {
//         bool OnPageOk() override { ... return Refuse(texts::kBadNumber, IDC_NUMBER); ... }
//     };
//     zan::modkit::PageSlot g_page;   // destroyed with the module
//     LoadDLL(...) { fx::ModuleGuard guard(kResources); return g_page.Show<CardPage>(hostArea, ...); }

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fx/WinTypes.h"
#include "fx/ui/Dialog.h"
#include "zan/Module.h"

namespace zan::modkit {

class Page : public Dialog {
public:
    // `paymentWindow` owns the boxes the page shows and hears its
    // notifications; `caption` is the module's caption for its boxes (CP949).
    Page(int templateId, Window* paymentWindow, const char* caption);

    Window* PaymentWindow() const { return m_paymentWindow; }

    CString Text(int id) const { return GetDlgItemText(id); }
    void SetText(int id, const char* text) { SetDlgItemText(id, text); }
    void Focus(int id);

    // A box owned by the payment window under the module's caption; answers
    // the button pressed.
    int Tell(const char* text, unsigned style = fx::MB_OK | fx::MB_ICONEXCLAMATION) const;
    // Tells the buyer why the page cannot be accepted and puts the focus on
    // the control to correct (0: none). Answers false, for `return Refuse(...)`.
    bool Refuse(const char* text, int focusId = 0);

    // A notification to the payment window (zan::module::notify).
    void Notify(uintptr_t code, intptr_t argument = 0) const;

    intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam) override;

protected:
    // The answers to the payment window's messages (zan/Module.h): OK
    // (true: the page is complete), Cancel (true: the page closed itself),
    // Back and Next (true: go on).
    virtual bool OnPageOk() { return true; }
    virtual bool OnPageCancel() { return false; }
    virtual bool OnPageBack() { return true; }
    virtual bool OnPageNext() { return true; }

    // Enter and Escape belong to the payment window's buttons: a page never
    // ends itself through the dialog's own OK and Cancel.
    void OnOK() override {}
    void OnCancel() override {}

private:
    Window* m_paymentWindow;
    const char* m_caption;
};

// A page that reads the payment's session and fills in what it accepted.
class SessionPage : public Page {
public:
    SessionPage(int templateId, Window* paymentWindow, const char* caption, PaySession& session)
        : Page(templateId, paymentWindow, caption), m_session(session)
    {
    }

protected:
    // Fills the list `comboId` with the instalments the merchant offers
    // (the session's quotaBase and noInterest), lump sum first and chosen;
    // answers the months of each entry, in the list's order.
    std::vector<std::string> ShowInstalments(int comboId);

    PaySession& m_session;
};

// The one page a module shows: a new page replaces (and destroys) the one
// before, and the slot destroys its page when the module is released.
class PageSlot {
public:
    // Makes a page of type P (P's constructor takes `args`), creates it
    // inside `hostArea` and answers it as LoadDLL answers a page; 0 (and no
    // page) when it cannot be created, nor made for want of memory: nothing
    // leaves LoadDLL as an exception. The previous page is gone either way.
    template <typename P, typename... Args>
    intptr_t Show(Window* hostArea, Args&&... args) noexcept
    {
        m_page.reset();
        if (!hostArea)
            return 0;
        try {
            auto page = std::make_unique<P>(std::forward<Args>(args)...);
            if (!page->CreateInside(hostArea))
                return 0;
            m_page = std::move(page);
        } catch (...) {
            m_page.reset();
            return 0;
        }
        return zan::module::PageResult(m_page.get());
    }
    // No page: what LoadDLL answers (0) for a step the module has none for.
    intptr_t Reset()
    {
        m_page.reset();
        return 0;
    }
    Page* Current() const { return m_page.get(); }

private:
    std::unique_ptr<Page> m_page;
};

}  // namespace zan::modkit
