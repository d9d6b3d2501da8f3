#include "fx/WindowPart.h"

#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "fx/MachineRoot.h"

namespace fx {

void* WindowPartSymbol(const char* file, const char* name)
{
    // A part once loaded stays for the life of the process (the toolkit it
    // brings cannot be unloaded safely), so the handles are never closed.
    static std::mutex lock;
    static std::map<std::string, void*> parts;
    std::lock_guard guard(lock);
    auto found = parts.find(file);
    if (found == parts.end()) {
        CString path = DirectoryOf(ModuleFileName(reinterpret_cast<const void*>(&WindowPartSymbol))) + "/" + file;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!handle) {
            const char* why = dlerror();
            std::fprintf(stderr, "cannot load the window part %s: %s\n", path.c_str(), why ? why : "unknown reason");
            return nullptr;
        }
        found = parts.emplace(file, handle).first;
    }
    void* symbol = dlsym(found->second, name);
    if (!symbol)
        std::fprintf(stderr, "the window part %s lacks %s\n", file, name);
    return symbol;
}

bool GetCursorPos(int& x, int& y)
{
    // Without the window layer there is no application, so no pointer to
    // ask; and asking must not load the layer.
    void* layer = dlopen(kRuntimeWindowPart, RTLD_NOW | RTLD_NOLOAD);
    if (!layer)
        return false;
    using AskFn = bool (*)(int*, int*);
    auto ask = reinterpret_cast<AskFn>(dlsym(layer, "ZanfxuiGetCursorPos"));
    int px = 0, py = 0;
    const bool known = ask && ask(&px, &py);
    dlclose(layer);
    if (known) {
        x = px;
        y = py;
    }
    return known;
}

}  // namespace fx
