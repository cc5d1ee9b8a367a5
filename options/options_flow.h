#pragma once
// The options dialog run from the main window: filled from the running program, shown, and on
// OK every option applied and stored at once. An error from a file ends the run at that step;
// the steps before it stay done.

#include <string>

class ImageControl;
class QWidget;
class TfrmOptions;
class TIniFile;
class Timer16;

// What the options act on in the main window.
struct OptionsTargets {
    QWidget& window;
    Timer16& ticker;      // its interval is the scroll speed
    QWidget& notes;       // shown or hidden
    QWidget& picturePane; // shown or hidden
    ImageControl& image;  // the picture placement
};

// Runs the dialog on the targets, the settings and the picture list file.
void runOptionsDialog(TfrmOptions& dialog, const OptionsTargets& targets, TIniFile& settings,
                      const std::string& pictureListFile);
