#pragma once
// What every fuzz target shares: message boxes answered at once with their
// default button (a target never waits for a person and never prints a
// line per box), and a scratch directory of the process's own.

#include <optional>
#include <string>

#include "fx/Automation.h"

namespace zantest {

class DefaultAnswers : public fx::AutomationObserver {
public:
    std::optional<int> OnMessageBox(const fx::MessageBoxEvent& box) override { return fx::DefaultAnswer(box.style); }
};

// Installs DefaultAnswers for the life of the process.
void AnswerBoxesByDefault();

// A directory made once per process under $TMPDIR (or /tmp) and removed at exit.
const std::string& ScratchDirectory();

// Writes `bytes` to `path` whole; false on any failure.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace zantest
