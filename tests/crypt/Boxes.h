#pragma once
// Records every message box shown while it lives and answers OK for the
// person, so that a test sees exactly which messages a call showed.

#include <string>
#include <vector>

#include "fx/Automation.h"

namespace zantest {

struct ShownBox {
    std::string text;  // CP949, as the library gave it
    unsigned style;
};

class BoxRecorder : public fx::AutomationObserver {
public:
    BoxRecorder() : m_previous(fx::SetAutomationObserver(this)) {}
    ~BoxRecorder() override { fx::SetAutomationObserver(m_previous); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::optional<int> OnMessageBox(const fx::MessageBoxEvent& box) override
    {
        shown.push_back({box.text.str(), box.style});
        return fx::DefaultAnswer(box.style);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& b : shown)
            texts.push_back(b.text);
        return texts;
    }

    std::vector<ShownBox> shown;

private:
    fx::AutomationObserver* m_previous;
};

}  // namespace zantest
