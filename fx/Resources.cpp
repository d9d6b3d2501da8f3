/*
 * Keeps one process-wide pointer to the module table that lookups search. Each ModuleGuard saves
 * the pointer it found and puts it back when destroyed, so nested guards unwind in reverse order.
 * Lookups scan a table front to back and answer its first match, or nullptr when no module is
 * current.
 */
#include "fx/Resources.h"

#include "fx/ui/DialogTemplate.h"

namespace fx {

namespace {
const ModuleResources* g_current = nullptr;
}

ModuleGuard::ModuleGuard(const ModuleResources& module) : m_previous(g_current) { g_current = &module; }

ModuleGuard::~ModuleGuard() { g_current = m_previous; }

const ModuleResources* CurrentModule() { return g_current; }

const ResourceBlob* FindResource(int id, ResourceKind kind) { return FindResourceIn(g_current, id, kind); }

const ResourceBlob* FindResourceIn(const ModuleResources* module, int id, ResourceKind kind)
{
    if (!module)
        return nullptr;
    for (const ResourceBlob& blob : module->blobs)
        if (blob.id == id && blob.kind == kind)
            return &blob;
    return nullptr;
}

const DialogTemplate* FindDialogTemplate(int id)
{
    if (!g_current)
        return nullptr;
    for (const DialogTemplate* t : g_current->dialogs)
        if (t && t->id == id)
            return t;
    return nullptr;
}

}  // namespace fx
