#pragma once
// The automation observer every test shares: installed while it lives (the
// previous one comes back after), it records every message box and modal
// dialog and answers them from a script the test writes.
//
// Scripted steps are used in the order given. By default boxes and dialogs
// each take the next step of their own kind; an unscripted box takes its
// default button and an unscripted dialog is cancelled, or left to run (Wait)
// so that its own timers and messages end it. In strict order every box and
// dialog must be the next step of the whole script; anything else is noted
// as a problem and refused (a box gets No or Cancel, a dialog is cancelled),
// so that a test fails instead of waiting.

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fx/Automation.h"
#include "fx/ui/Dialog.h"

namespace zantest {

class UiObserver : public fx::AutomationObserver {
public:
    enum class Order { PerKind, Strict };
    explicit UiObserver(Order order = Order::PerKind);
    UiObserver(const UiObserver&) = delete;
    UiObserver& operator=(const UiObserver&) = delete;

    struct Box {
        std::string text;     // CP949, as the library gave it
        std::string caption;  // empty when the box has no caption of its own
        bool hasOwnCaption;
        unsigned style;
        Window* owner;
    };
    struct DialogSeen {
        int templateId;
        int round;
    };
    using Act = std::function<void(Dialog&)>;

    // The next box is answered with `code`.
    UiObserver& answerBox(int code = fx::IDOK);
    // The next time a dialog of `templateId` asks, `act` runs on it.
    UiObserver& onDialog(int templateId, Act act);
    // onDialog with texts (CP949) filled by id, then `clickId` clicked.
    UiObserver& fillAndClick(int templateId, std::vector<std::pair<int, const char*>> texts, int clickId);
    // Unscripted dialogs are left running instead of cancelled.
    void letUnscriptedRun(bool on) { m_letRun = on; }

    // Common acts: type texts (CP949) by id, then click; click; select the
    // item equal to `text` in combo box `listId`, then click.
    static Act type(std::vector<std::pair<int, std::string>> fields, int click);
    static Act click(int id);
    static Act choose(int listId, const std::string& text, int click);

    // What happened.
    const std::vector<Box>& boxes() const { return m_boxes; }
    std::vector<std::string> boxTexts() const;
    void forgetBoxes() { m_boxes.clear(); }
    const std::vector<DialogSeen>& dialogs() const { return m_dialogs; }
    // Template ids of the dialogs seen when they opened, in order.
    std::vector<int> openedDialogs() const;
    // Everything in order: "dialog <id>" when a dialog opens, "box <text>".
    const std::vector<std::string>& seen() const { return m_seen; }
    // Out-of-order boxes and dialogs (strict order) and steps left unused.
    std::vector<std::string> problems() const;
    size_t pendingDialogActions() const;

    std::optional<int> OnMessageBox(const fx::MessageBoxEvent& box) override;
    fx::DialogAnswer OnModalDialog(Dialog& dialog, int round) override;

private:
    struct Step {
        bool box;
        int templateId;  // dialogs
        Act act;         // dialogs
        int answer;      // boxes
    };
    // The step that answers this box or dialog, or end() when none does.
    std::deque<Step>::iterator next(bool box, int templateId);

    Order m_order;
    std::deque<Step> m_steps;
    std::vector<Box> m_boxes;
    std::vector<DialogSeen> m_dialogs;
    std::vector<std::string> m_seen;
    std::vector<std::string> m_problems;
    bool m_letRun = false;
    fx::ScopedAutomationObserver m_installed{this};
};

}  // namespace zantest
