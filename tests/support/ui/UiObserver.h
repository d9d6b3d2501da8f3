#pragma once
// An automation observer for tests: installed while it lives, it records
// every message box and modal dialog and answers them from queues the test
// fills. Unscripted boxes take their default button; an unscripted dialog is
// cancelled, or left to run (Wait) so that its own timers and messages can
// end it when the test asks for that.

#include <deque>
#include <functional>
#include <vector>

#include "fx/Automation.h"
#include "fx/ui/Dialog.h"

namespace zantest {

class UiObserver : public fx::AutomationObserver {
public:
    UiObserver();
    ~UiObserver() override;
    UiObserver(const UiObserver&) = delete;
    UiObserver& operator=(const UiObserver&) = delete;

    struct Box {
        CString text;
        CString caption;
        bool hasOwnCaption;
        unsigned style;
        Window* owner;
    };
    struct DialogSeen {
        int templateId;
        int round;
    };

    // The next unanswered box gets `code`.
    UiObserver& answerBox(int code);
    // The next time a dialog of `templateId` asks, `act` runs on it.
    UiObserver& onDialog(int templateId, std::function<void(Dialog&)> act);
    // Shorthands for onDialog: fill texts (CP949) by id, then click `clickId`.
    UiObserver& fillAndClick(int templateId, std::vector<std::pair<int, const char*>> texts, int clickId);
    // Dialogs nobody scripted: left running (their own timers or messages
    // end them) instead of cancelled.
    void letUnscriptedRun(bool on) { m_letRun = on; }

    const std::vector<Box>& boxes() const { return m_boxes; }
    const std::vector<DialogSeen>& dialogs() const { return m_dialogs; }
    // Template ids of the dialogs seen when they opened, in order.
    std::vector<int> openedDialogs() const;
    size_t pendingDialogActions() const { return m_actions.size(); }

    std::optional<int> OnMessageBox(const fx::MessageBoxEvent& box) override;
    fx::DialogAnswer OnModalDialog(Dialog& dialog, int round) override;

private:
    struct Action {
        int templateId;
        std::function<void(Dialog&)> act;
    };
    fx::AutomationObserver* m_previous;
    std::deque<int> m_answers;
    std::deque<Action> m_actions;
    std::vector<Box> m_boxes;
    std::vector<DialogSeen> m_dialogs;
    bool m_letRun = false;
};

}  // namespace zantest
