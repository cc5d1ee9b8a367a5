#pragma once

#include <memory>

class TForm1;
class TfrmInput;
class TAboutBox;
class TfrmOptions;

// The program's four windows, created in their order: the main window first (its creation
// runs the start-up sequence and makes it the application's main window), then the message
// dialog, the About box and the options dialog, hidden. They live until the run ends.
//
// Nothing reaches a dialog before the user opens one, so the three are made together the
// first time a handler needs one: the window appears sooner, and a run that opens none
// carries none (about half a megabyte of memory and their fonts).
class ProgramWindows {
public:
    // Creates the main window; its start-up runs inside.
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TForm1& mainWindow() const { return *main; }

    // Shows the main window; the dialogs wait until one is needed.
    void showMainWindow();
    // Creates, in their order, whichever dialogs do not exist yet.
    void createDialogs();

private:
    std::unique_ptr<TForm1> main;
    std::unique_ptr<TfrmInput> input;
    std::unique_ptr<TAboutBox> about;
    std::unique_ptr<TfrmOptions> options;
};

// Makes sure the running program's dialogs exist (see ProgramWindows); handlers that show
// a dialog call it first. Does nothing when no ProgramWindows exists.
void createProgramDialogs();
