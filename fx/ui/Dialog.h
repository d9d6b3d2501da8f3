#pragma once
// A dialog made from a template of the library that creates it: run modally
// until EndDialog gives its code, or created modeless (a progress window, or a
// method module's page placed inside the payment window's host area).
//
// Every modal run passes the automation seam (fx/Automation.h): an observer
// may fill, select and click by control id; headless without an observer the
// dialog is cancelled with a line on stderr, so nothing waits for a person.

#include <vector>

#include "fx/ui/Window.h"

class QEvent;
class QEventLoop;

class FX_API Dialog : public Window {
public:
    // The template is looked up in the current module when the dialog is
    // created (DoModal or Create), so take the module's guard first.
    explicit Dialog(int templateId, Window* parent = nullptr);
    ~Dialog() override;

    int TemplateId() const { return m_templateId; }

    // Runs modally; answers the code given to EndDialog, or -1 when the
    // template cannot be found. The widgets are gone when this returns.
    int DoModal();
    // Modeless: creates the dialog (as a child when the template says
    // WS_CHILD) and shows it when the template says WS_VISIBLE.
    bool Create();
    // Modeless page inside `hostArea` (a control of `hostArea`'s parent):
    // created as a child of that parent and laid over the host area's
    // rectangle, shown.
    bool CreateInside(Window* hostArea);
    // Ends a modal run with `code`; for a modeless dialog, destroys it.
    void EndDialog(int code);
    // Cancels the dialog as the Escape key does: its own Cancel handling runs
    // (a payment window tells its module first), and it may refuse.
    void Cancel() { OnCancel(); }
    bool IsModal() const { return m_modal; }
    bool IsRunning() const { return m_running; }   // modal and not ended yet
    int Result() const { return m_result; }

    // The click of a button, a check box or a static that reports clicks, by
    // id, as the person does it: a press and a release of the left mouse
    // button on the control, passing PreTranslateEvent and the control's own
    // mouse handling like a real click. False (and nothing happens) when the
    // control is missing, hidden or disabled.
    bool ClickDlgItem(int id);

    // The dialog's controls in template order, each as the window object
    // that answers for it now (the taker of a control taken over).
    std::vector<Window*> Controls() const;

    // Start and idle, for automation (fx/Automation.h). A dialog that goes on
    // starting after it opens (a start timer whose first tick picks what to
    // show, loads, downloads) calls MarkStarting() in OnInitDialog and
    // MarkStarted() when that start is over (at the end of the start timer's
    // first tick). Such a dialog runs by itself: an observer waits until it
    // is idle, and a script line for a window that is not there yet waits
    // for that window instead of cancelling at once.
    void MarkStarting() { m_starting = true; m_runsByItself = true; }
    void MarkStarted() { m_starting = false; }
    bool IsStarted() const { return !m_starting; }
    bool RunsByItself() const { return m_runsByItself; }
    // Shown, started and no message posted to any window waiting.
    bool IsIdle() const;
    // The page of `templateId` shown inside one of this dialog's host areas
    // (CreateInside), the newest when there are several; nullptr when none.
    Dialog* FindPage(int templateId) const;

    intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam) override;

    // Pixels for dialog units of this dialog's template font.
    Rect MapDialogRect(int x, int y, int cx, int cy) const;
    fx::BaseUnits Units() const { return m_units; }

    // The window layer's own entry points: every event reaching the dialog
    // or one of its controls passes PreTranslateEvent, then (when nobody
    // took it) the dialog's own handling of keys, closing and dragging.
    bool PreTranslate(fx::ui::LayerKey, Window* target, QEvent& event) { return PreTranslateEvent(target, event); }
    bool DefaultEvent(fx::ui::LayerKey, QEvent& event);

protected:
    // After the controls exist and before the dialog is shown. Answer true.
    virtual bool OnInitDialog() { return true; }
    // WM_COMMAND from a control or a key: answer true when handled. The
    // default ends the dialog for IDOK and IDCANCEL.
    virtual bool OnCommand(int id, int code, Window* control);
    virtual void OnOK() { EndDialog(fx::IDOK); }
    virtual void OnCancel() { EndDialog(fx::IDCANCEL); }
    // Before the dialog's own handling of an event reaching it or one of its
    // controls (keys propagate up to here from the focused control): answer
    // true to swallow it. `target` is the control (or this dialog).
    virtual bool PreTranslateEvent(Window* target, QEvent& event);

private:
    bool build(Window* parentForWidget, bool asChild);
    void open(bool defaultFocus);
    // An observer drives the run: answers true when it let go of the dialog
    // and a person must answer it.
    bool runObserved();
    // A person drives the run; headless, nobody can, and it is cancelled.
    void runForPerson();
    bool handleKey(QEvent& event);
    int m_templateId;
    Window* m_owner;
    bool m_modal = false;
    bool m_running = false;
    int m_result = 0;
    fx::BaseUnits m_units;
    QEventLoop* m_loop = nullptr;  // of the running modal run
    bool m_starting = false;      // MarkStarting() until MarkStarted()
    bool m_runsByItself = false;  // MarkStarting() was called
    bool m_dragging = false;  // a caption-less pop-up moved by its surface
    int m_dragX = 0, m_dragY = 0;
};
