#pragma once
// What the stand-in libraries share: the call log and the answer file, both
// in the machine root of the test that loaded them.

#include <cstdio>
#include <string>

#include "fx/MachineRoot.h"
#include "fx/Profile.h"

namespace zantest::doubles {

inline std::string logPath() { return (fx::MachineRoot() + "/testlibs.log").str(); }
inline std::string answerPath() { return (fx::MachineRoot() + "/testlibs.ini").str(); }

// One line per call or field: the parts joined by TABs.
inline void logLine(const std::string& line)
{
    if (std::FILE* f = std::fopen(logPath().c_str(), "ab")) {
        std::fputs((line + "\n").c_str(), f);
        std::fclose(f);
    }
}

inline CString answer(const char* section, const char* key, const char* fallback)
{
    return fx::ReadProfileString(section, key, fallback, answerPath().c_str(), 1 << 20);
}

inline bool hasAnswer(const char* section, const char* key)
{
    return answer(section, key, "\x01").Compare("\x01") != 0;
}

}  // namespace zantest::doubles
