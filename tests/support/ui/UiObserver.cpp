/*
 * Records each message box and modal dialog the automation hooks report, and answers it from a
 * queue of scripted steps built by answerBox, onDialog and fillAndClick. Both hooks go through
 * next(): in strict order it looks only at the front of the queue, and in per-kind order at the
 * first step of the same kind. A used step is erased, so each step answers once. Events with no
 * matching step fall back to default answers or are recorded as problems. problems() also adds
 * every step still queued, so a test can check both once the code under test returns.
 */
#include "UiObserver.h"

#include <algorithm>

#include "fx/ui/ComboBox.h"

namespace zantest {

UiObserver::UiObserver(Order order) : m_order(order) {}

UiObserver& UiObserver::answerBox(int code)
{
    m_steps.push_back(Step{true, 0, {}, code});
    return *this;
}

UiObserver& UiObserver::onDialog(int templateId, Act act)
{
    m_steps.push_back(Step{false, templateId, std::move(act), 0});
    return *this;
}

UiObserver& UiObserver::fillAndClick(int templateId, std::vector<std::pair<int, const char*>> texts, int clickId)
{
    // Copies the texts into strings the act owns, since the act runs only later, when the dialog
    // opens.
    std::vector<std::pair<int, std::string>> fields(texts.begin(), texts.end());
    return onDialog(templateId, type(std::move(fields), clickId));
}

UiObserver::Act UiObserver::type(std::vector<std::pair<int, std::string>> fields, int click)
{
    // All texts are set before the single click, so the clicked button's handler sees them filled
    // in.
    return [fields = std::move(fields), click](Dialog& dialog) {
        for (const auto& [id, text] : fields)
            dialog.SetDlgItemText(id, text.c_str());
        dialog.ClickDlgItem(click);
    };
}

UiObserver::Act UiObserver::click(int id)
{
    return [id](Dialog& dialog) { dialog.ClickDlgItem(id); };
}

UiObserver::Act UiObserver::choose(int listId, const std::string& text, int click)
{
    return [listId, text, click](Dialog& dialog) {
        fx::ComboBox(dialog.GetDlgItem(listId)).SelectExact(text.c_str());
        dialog.ClickDlgItem(click);
    };
}

std::vector<std::string> UiObserver::boxTexts() const
{
    std::vector<std::string> texts;
    for (const Box& box : m_boxes)
        texts.push_back(box.text);
    return texts;
}

std::vector<int> UiObserver::openedDialogs() const
{
    std::vector<int> ids;
    for (const DialogSeen& seen : m_dialogs)
        if (seen.round == 0)
            ids.push_back(seen.templateId);
    return ids;
}

std::vector<std::string> UiObserver::problems() const
{
    std::vector<std::string> problems = m_problems;
    for (const Step& step : m_steps)
        problems.push_back(step.box ? "unused box answer" : "unused dialog step " + std::to_string(step.templateId));
    return problems;
}

size_t UiObserver::pendingDialogActions() const
{
    return size_t(std::count_if(m_steps.begin(), m_steps.end(), [](const Step& step) { return !step.box; }));
}

std::deque<UiObserver::Step>::iterator UiObserver::next(bool box, int templateId)
{
    // In per-kind order, steps of the other kind are skipped, so a queued box answer never blocks
    // a dialog.
    auto it = m_order == Order::Strict
                  ? m_steps.begin()
                  : std::find_if(m_steps.begin(), m_steps.end(), [box](const Step& step) { return step.box == box; });
    // A step of the wrong kind, or a dialog step for another template, is not taken and stays
    // queued. For example, with steps for dialogs 7 then 9 queued, dialog 9 opening first gets no
    // step, even in per-kind order.
    if (it == m_steps.end() || it->box != box || (!box && it->templateId != templateId))
        return m_steps.end();
    return it;
}

std::optional<int> UiObserver::OnMessageBox(const fx::MessageBoxEvent& box)
{
    m_boxes.push_back(Box{box.text.str(), box.caption.str(), box.hasOwnCaption, box.style, box.owner});
    m_seen.push_back("box " + box.text.str());
    auto step = next(true, 0);
    if (step == m_steps.end()) {
        // In per-kind order an unscripted box is not a problem; it takes its default button.
        if (m_order == Order::PerKind)
            return fx::DefaultAnswer(box.style);
        m_problems.push_back("unexpected box: " + box.text.str());
        // A yes/no box gets No and any other box gets Cancel, so the code under test takes its
        // refusal path instead of going on.
        return (box.style & fx::MB_TYPEMASK) == fx::MB_YESNO ? fx::IDNO : fx::IDCANCEL;
    }
    const int answer = step->answer;
    m_steps.erase(step);
    return answer;
}

fx::DialogAnswer UiObserver::OnModalDialog(Dialog& dialog, int round)
{
    m_dialogs.push_back(DialogSeen{dialog.TemplateId(), round});
    // m_seen gets one line per dialog, when it opens, while m_dialogs above records every round.
    if (round == 0)
        m_seen.push_back("dialog " + std::to_string(dialog.TemplateId()));
    auto step = next(false, dialog.TemplateId());
    if (step == m_steps.end()) {
        // Strict order notes the dialog and cancels it. Per-kind order cancels it too, unless
        // letUnscriptedRun asked to leave it running.
        if (m_order == Order::Strict)
            m_problems.push_back("unexpected dialog " + std::to_string(dialog.TemplateId()));
        else if (m_letRun)
            return fx::DialogAnswer::Wait;
        dialog.EndDialog(fx::IDCANCEL);
        return fx::DialogAnswer::Acted;
    }
    // The act is moved out and the step erased before it runs. An act that opens another box or
    // dialog then finds the queue already advanced, and the erased iterator is not touched again.
    Act act = std::move(step->act);
    m_steps.erase(step);
    act(dialog);
    return fx::DialogAnswer::Acted;
}

}  // namespace zantest
