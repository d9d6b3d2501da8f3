#pragma once
// The method-module loader: finds a method's module in the system directory,
// fetches what is missing from the payment server (the toolkit first, then
// winscard.dll for Mondex, then the module), loads it, calls its LoadDLL and
// keeps the page window it answered. The same loader runs the cipher library
// for the payment step (9) and the point module in its accumulation role (8).
//
// The loader owns the module library it loaded and releases it in
// UnloadModule or when it is destroyed; the page window belongs to the module
// and is only ever sent messages.

#include <cstdint>

#include "fx/Library.h"
#include "fx/WinTypes.h"
#include "main/window/MethodTable.h"
#include "main/window/PaymentRun.h"
#include "zan/Exports.h"

namespace zan::main {

// What the loader needs from the window it serves. The payment window
// implements it; the loader's tests implement it with a plain dialog.
class LoaderSurface {
public:
    virtual ~LoaderSurface() = default;

    // The payment window: parent of the module's page, receiver of its
    // notifications, owner of the download progress window.
    virtual Window* PaymentWindow() = 0;
    // The hidden group box 1007 inside which a module places its page.
    virtual Window* HostArea() = 0;
    // The window's rectangle on the screen, the progress window's placement.
    virtual Rect ScreenRect() = 0;

    // Hides Back, OK and Cancel: the first thing every load does.
    virtual void HideBottomButtons() = 0;
    // Lays the bottom buttons out for `number` at the loader's current step
    // (the window's own table; the buttons were just hidden). Also called for
    // the roles: 8 shows OK, 9 shows OK and Cancel.
    virtual void LayOutBottomButtons(MethodNumber number) = 0;
    // Shows or hides the point accumulation button 1038.
    virtual void ShowAccumulationButton(bool shown) = 0;
    // Enables or disables all nine method buttons (disabled while a download runs).
    virtual void EnableMethodButtons(bool enabled) = 0;
    // The after-download part of ApplyMethodList, after a successful download.
    virtual void ApplyMethodListAfterDownload() = 0;
};

class ModuleLoader {
public:
    ModuleLoader(LoaderSurface& surface, const PaymentRun& run);
    ~ModuleLoader();  // UnloadModule
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    // Loads method `number` (or runs role 8 or 9): 1 on success for a method
    // (what LoadDLL answered for 8 and 9), 0 on failure. A failed load leaves
    // the caller to make the current method -1.
    intptr_t LoadMethodModule(MethodNumber number);
    // WM_CLOSE to the page window, then the library released. Always 1.
    int UnloadModule();
    // After role 8: releases the accumulation library and makes the library
    // set aside for it the module library again. Nothing when role 8 is not
    // running (a failed role 8 has already put the card module back).
    void EndAccumulation();
    // Releases the module library without closing a page (a failed cipher step).
    void ReleaseModuleLibrary();

    // Sends `message` (one of zan::message, both parameters 0) to the page window;
    // 0 when there is none.
    intptr_t SendToModuleWindow(unsigned message);

    MethodNumber currentMethod = method::None;
    int step = 0;
    MethodNumber savedMethod = method::None;
    Window* moduleWindow = nullptr;
    bool busy = false;  // a download runs

private:
    // The download procedure for one file of the system directory: buttons
    // disabled and busy while GetFile runs. True when it was fetched.
    bool download(const char* file, const CString& localPath);
    // The file is in the system directory, or was fetched there.
    bool ensureInSystemDirectory(const char* file);
    // Loads the module library, fetching it when it is missing.
    bool loadLibraryFile(const char* file, const CString& path);
    // The failed load's answer, 0, with the libraries as the role requires.
    intptr_t failRole(MethodNumber number);
    // The cipher step over the items of a multiple payment.
    intptr_t runMultiplePayment(zan::LoadDLLFn entry);

    LoaderSurface& m_surface;
    PaymentRun m_run;
    fx::Library m_module;
    fx::Library m_saved;  // the card module set aside while role 8 runs
    bool m_accumulating = false;  // role 8 runs: m_saved holds the card module
};

}  // namespace zan::main
