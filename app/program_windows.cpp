#include "app/program_windows.h"

#include "about/Aboutdlg.h"
#include "app/Calwin.h"
#include "calendar/Inputdlg.h"
#include "options/Optdlg.h"
#include "pictures/Pictures.h"
#include "store/profile.h"

ProgramWindows::ProgramWindows()
    : main(std::make_unique<TForm1>()), input(std::make_unique<TfrmInput>()),
      about(std::make_unique<TAboutBox>()), options(std::make_unique<TfrmOptions>()) {
    frmInput = input.get();
    AboutBox = about.get();
    frmOptions = options.get();
}

ProgramWindows::~ProgramWindows() {
    frmOptions = nullptr;
    AboutBox = nullptr;
    frmInput = nullptr;
    options.reset();
    about.reset();
    input.reset();
    main.reset();
    // The run's shared state ends with its windows.
    IniFile.reset();
    PictureList.clear();
    CurrentMessage.clear();
}
