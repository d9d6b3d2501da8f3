// ZANmain stand-in for the tests of `zanpay pay`: MInterface writes every
// call it receives to <root>/testlibs.log as "MInterface<TAB><command><TAB>
// <text1><TAB><text2>" (TAB, line feed and backslash escaped as \t \n \\),
// so that a test sees the exact order of the calls and the bytes of every
// text. It answers as <root>/testlibs.ini says: command 4 the value of
// [RunPayment] reply (default "SUCCESS"), command 3 the value of the key in
// [GetResult] (default "<key>?"), everything else "SUCCESS".

#include <string>
#include <string_view>

#include "fx/Export.h"
#include "tests/support/testlibs/DoubleLog.h"
#include "zan/Protocol.h"

using namespace zantest::doubles;

namespace {

std::string escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

}  // namespace

ZAN_EXPORT CString MInterface(int command, CString text1, CString text2)
{
    logLine("MInterface\t" + std::to_string(command) + "\t" + escaped(text1.view()) + "\t" + escaped(text2.view()));
    if (command == zan::command::RunPayment)
        return answer("RunPayment", "reply", "SUCCESS");
    if (command == zan::command::GetResult)
        return answer("GetResult", text1.c_str(), (text1.str() + "?").c_str());
    return CString("SUCCESS");
}
