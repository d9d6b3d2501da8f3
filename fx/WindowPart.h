#pragma once
// The window code of the runtime and of each library lives in shared objects
// of its own beside the runtime (libzanfx.so), so that a process that shows no
// window never loads the window toolkit. The code that does not draw reaches
// that code through here, the first time it needs it.

#include "fx/Export.h"

namespace fx {

// The symbol `name` of the window part `file` (e.g. "libzanfxui.so"), loaded
// once from the runtime's own folder and kept for the life of the process.
// When the part or the symbol cannot be had, says so on stderr (with the
// loader's reason) and answers nullptr: the caller gives its failure answer.
FX_API void* WindowPartSymbol(const char* file, const char* name);

template <typename F>
F WindowPartFunction(const char* file, const char* name)
{
    return reinterpret_cast<F>(WindowPartSymbol(file, name));
}

// The runtime's own window part: windows, dialogs, controls, message boxes.
inline constexpr const char* kRuntimeWindowPart = "libzanfxui.so";

// The pointer's position on the screen, asked of the window layer when it is
// loaded (fx/ui/Application.h).
FX_API bool GetCursorPos(int& x, int& y);

}  // namespace fx
