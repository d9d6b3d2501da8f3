#pragma once
// Resources found by numeric id in the library whose export is running.
// Each deliverable describes what it embeds in one ModuleResources table; its
// exports take a ModuleGuard on entry so that lookups reach its own table,
// and the guard restores the caller's table on return.

#include <cstddef>
#include <span>

#include "fx/Export.h"

namespace fx {

enum class ResourceKind { Bitmap, Icon, Cursor, Animation, Text };

struct ResourceBlob {
    int id;
    ResourceKind kind;
    const unsigned char* data;
    size_t size;
};

struct DialogTemplate;  // the window layer's dialog table (fx/ui)

struct ModuleResources {
    const char* name;                              // e.g. "ZANnet.dll"
    std::span<const ResourceBlob> blobs;
    std::span<const DialogTemplate* const> dialogs;
};

class FX_API ModuleGuard {
public:
    explicit ModuleGuard(const ModuleResources& module);
    ~ModuleGuard();
    ModuleGuard(const ModuleGuard&) = delete;
    ModuleGuard& operator=(const ModuleGuard&) = delete;
private:
    const ModuleResources* m_previous;
};

FX_API const ModuleResources* CurrentModule();
// The blob with this id and kind in the current module, or nullptr.
FX_API const ResourceBlob* FindResource(int id, ResourceKind kind);
// The same in a given module's table (a window keeps the module that made it).
FX_API const ResourceBlob* FindResourceIn(const ModuleResources* module, int id, ResourceKind kind);
FX_API const DialogTemplate* FindDialogTemplate(int id);

}  // namespace fx
