#pragma once
// Reading what the stand-in libraries logged, and telling them what to answer.

#include <sstream>
#include <string>
#include <vector>

#include "TempMachineRoot.h"
#include "fx/Files.h"
#include "fx/Profile.h"

namespace zantest {

inline std::vector<std::string> doubleLog(const TempMachineRoot& root)
{
    std::vector<std::string> lines;
    auto text = fx::ReadFile((root.path() + "/testlibs.log").c_str());
    if (!text)
        return lines;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines of the log that start with `prefix` followed by a TAB, without it.
inline std::vector<std::string> loggedCalls(const TempMachineRoot& root, const std::string& prefix)
{
    std::vector<std::string> calls;
    for (const auto& line : doubleLog(root))
        if (line.rfind(prefix + "\t", 0) == 0)
            calls.push_back(line.substr(prefix.size() + 1));
    return calls;
}

// The last value LoadDLL2 saw in `field`.
inline std::string loggedField(const TempMachineRoot& root, const std::string& field)
{
    auto values = loggedCalls(root, field);
    return values.empty() ? std::string("<not logged>") : values.back();
}

inline void tellDouble(const TempMachineRoot& root, const char* section, const char* key, const std::string& value)
{
    fx::WritePrivateProfileString(section, key, value.c_str(), (root.path() + "/testlibs.ini").c_str());
}

}  // namespace zantest
