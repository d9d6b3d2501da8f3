#include "fx/MessageBox.h"

#include <cstdio>

#include "fx/Automation.h"
#include "fx/Codepage.h"

namespace fx {

namespace {
int present(MessageBoxEvent box)
{
    if (AutomationObserver* observer = CurrentAutomationObserver())
        if (auto answer = observer->OnMessageBox(box))
            return *answer;
    // Headless and unobserved: never wait for a person.
    std::string text = Cp949ToUtf8(box.text.view());
    std::fprintf(stderr, "message box (answered with its default button): %s\n", text.c_str());
    return DefaultAnswer(box.style);
}
}  // namespace

int MessageBox(Window* owner, const char* text, const char* caption, unsigned style)
{
    MessageBoxEvent box{text, caption, caption != nullptr, style, owner};
    return present(std::move(box));
}

int AfxMessageBox(const char* text, unsigned style)
{
    return present(MessageBoxEvent{text, CString(), false, style, nullptr});
}

}  // namespace fx
