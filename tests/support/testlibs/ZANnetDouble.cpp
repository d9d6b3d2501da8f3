// ZANnet stand-in. [GetFile] result (default 1) is the answer; with a
// non-zero answer and [GetFile] source set, that file is copied to the local
// path first, as a download would. [ConnectCgi] error and reply are the answers.

#include <string>

#include "fx/Export.h"
#include "fx/Files.h"
#include "fx/WinTypes.h"
#include "tests/support/testlibs/DoubleLog.h"

using namespace zantest::doubles;

ZAN_EXPORT int GetFile(char* url, const char* localPath, Window* parent, const Rect* placement)
{
    std::string where = "none";
    if (placement)
        where = std::to_string(placement->left) + "," + std::to_string(placement->top) + "," +
                std::to_string(placement->right) + "," + std::to_string(placement->bottom);
    logLine(std::string("GetFile\t") + url + "\t" + localPath + "\t" + (parent ? "parent" : "none") + "\t" + where);
    int result = std::stoi(answer("GetFile", "result", "1").str());
    CString source = answer("GetFile", "source", "");
    if (result && !source.IsEmpty() && !fx::CopyFile(source, localPath, false))
        return 0;
    return result;
}

ZAN_EXPORT const char* ConnectCgi(const char* url, const char* data, CString* reply, int timeoutMs)
{
    static std::string error;
    logLine(std::string("ConnectCgi\t") + url + "\t" + data + "\t" + std::to_string(timeoutMs));
    *reply = answer("ConnectCgi", "reply", "");
    error = answer("ConnectCgi", "error", "").str();
    return error.c_str();
}
