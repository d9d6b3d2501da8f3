// The two line formats zanpay reads: the --auto script (plain and --raw)
// and the lines of `zanpay script` with their escapes, through the code
// page conversion their texts take.

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "fx/Codepage.h"
#include "host/AutoScript.h"
#include "host/Escape.h"
#include "host/ScriptLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    for (bool raw : {false, true}) {
        std::string error;
        auto script = zan::host::AutoScript::Parse(text, raw, error);
        if (!script == error.empty())
            std::abort();  // either a script or a reason, never both, never neither
    }

    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        zan::host::ScriptLine parsed = zan::host::ParseScriptLine(line);
        if (parsed.kind == zan::host::ScriptLine::Kind::Malformed && parsed.why.empty())
            std::abort();
        for (const std::string& field : {parsed.text1, parsed.text2}) {
            std::string bytes = zan::host::Unescape(field);
            if (zan::host::Unescape(zan::host::Escape(bytes)) != bytes)
                std::abort();  // every text survives being written as one line
            (void)fx::Cp949ToUtf8(fx::Utf8ToCp949(bytes));
        }
    }
    return 0;
}
