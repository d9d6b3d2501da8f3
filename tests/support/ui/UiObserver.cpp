#include "UiObserver.h"

namespace zantest {

UiObserver::UiObserver() : m_previous(fx::SetAutomationObserver(this)) {}

UiObserver::~UiObserver() { fx::SetAutomationObserver(m_previous); }

UiObserver& UiObserver::answerBox(int code)
{
    m_answers.push_back(code);
    return *this;
}

UiObserver& UiObserver::onDialog(int templateId, std::function<void(Dialog&)> act)
{
    m_actions.push_back(Action{templateId, std::move(act)});
    return *this;
}

UiObserver& UiObserver::fillAndClick(int templateId, std::vector<std::pair<int, const char*>> texts, int clickId)
{
    return onDialog(templateId, [texts = std::move(texts), clickId](Dialog& dialog) {
        for (const auto& [id, text] : texts)
            dialog.SetDlgItemText(id, text);
        dialog.ClickDlgItem(clickId);
    });
}

std::vector<int> UiObserver::openedDialogs() const
{
    std::vector<int> ids;
    for (const DialogSeen& seen : m_dialogs)
        if (seen.round == 0)
            ids.push_back(seen.templateId);
    return ids;
}

std::optional<int> UiObserver::OnMessageBox(const fx::MessageBoxEvent& box)
{
    m_boxes.push_back(Box{box.text, box.caption, box.hasOwnCaption, box.style, box.owner});
    if (m_answers.empty())
        return fx::DefaultAnswer(box.style);
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

fx::DialogAnswer UiObserver::OnModalDialog(Dialog& dialog, int round)
{
    m_dialogs.push_back(DialogSeen{dialog.TemplateId(), round});
    if (!m_actions.empty() && m_actions.front().templateId == dialog.TemplateId()) {
        auto act = std::move(m_actions.front().act);
        m_actions.pop_front();
        act(dialog);
        return fx::DialogAnswer::Acted;
    }
    if (m_letRun)
        return fx::DialogAnswer::Wait;
    dialog.EndDialog(fx::IDCANCEL);
    return fx::DialogAnswer::Acted;
}

}  // namespace zantest
