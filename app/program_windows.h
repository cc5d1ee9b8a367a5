#pragma once

#include <memory>

class TForm1;
class TfrmInput;
class TAboutBox;
class TfrmOptions;

// The program's four windows, created in their order: the main window first (its creation
// runs the start-up sequence and makes it the application's main window), then the message
// dialog, the About box and the options dialog, hidden. They live until the run ends.
class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TForm1& mainWindow() const { return *main; }

private:
    std::unique_ptr<TForm1> main;
    std::unique_ptr<TfrmInput> input;
    std::unique_ptr<TAboutBox> about;
    std::unique_ptr<TfrmOptions> options;
};
