/*
 * Owns the four windows and keeps the global pointers to the dialogs in step with them. Handlers
 * reach the one running instance through runningWindows, which is how a free function can create
 * the dialogs late.
 */
#include "app/program_windows.h"

#include "about/Aboutdlg.h"
#include "app/Calwin.h"
#include "calendar/Inputdlg.h"
#include "options/Optdlg.h"
#include "pictures/Pictures.h"
#include "store/profile.h"

namespace {
ProgramWindows* runningWindows = nullptr;
} // namespace

ProgramWindows::ProgramWindows() : main(std::make_unique<TForm1>()) {
    runningWindows = this;
}

ProgramWindows::~ProgramWindows() {
    if (runningWindows == this) {
        runningWindows = nullptr;
    }
    // The globals are cleared before their objects go, so none is left dangling.
    frmOptions = nullptr;
    AboutBox = nullptr;
    frmInput = nullptr;
    options.reset();
    about.reset();
    input.reset();
    // Goes before IniFile, which its handlers read; its destructor also clears Form1.
    main.reset();
    // The run's shared state ends with its windows.
    IniFile.reset();
    PictureList.clear();
    CurrentMessage.clear();
}

void ProgramWindows::showMainWindow() {
    main->show();
}

void ProgramWindows::createDialogs() {
    // Each dialog is tested by itself, so a repeated call keeps those that exist.
    if (!input) {
        input = std::make_unique<TfrmInput>();
        frmInput = input.get();
    }
    if (!about) {
        about = std::make_unique<TAboutBox>();
        AboutBox = about.get();
    }
    if (!options) {
        options = std::make_unique<TfrmOptions>();
        frmOptions = options.get();
    }
}

void createProgramDialogs() {
    if (runningWindows != nullptr) {
        runningWindows->createDialogs();
    }
}
