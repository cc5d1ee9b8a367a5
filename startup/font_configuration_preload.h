#pragma once
// Start-up measure. Buys: the reading of fontconfig's configuration files, the largest
// single cost of the first text laid out, overlaps Qt's connection to the display instead
// of following it. No figure was recorded when it was added; bench/startup/run.sh, run
// with and without it, measures it. Costs: one thread for the length of the load, which
// must be started after the last change to the environment and with signals blocked.
// Loads the system's font configuration on a thread of its own while Qt connects to the
// display. Reading fontconfig's many configuration files is the largest single cost of the
// first text a window lays out, and nothing before the first window needs fonts, so the two
// can overlap. fontconfig is thread-safe: when Qt asks for fonts it finds the configuration
// ready (or, if it asks first, loads one itself and the spare is dropped).
//
// The loader reads the environment and the C locale (numbers in the configuration files), so
// it is made after the program's last change to the environment, and it sets the locale from
// the environment before it starts: the locale the application object sets first thing, so
// that setting it again changes nothing the loader reads.

#include <thread>

class FontConfigurationPreload {
public:
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload&) = delete;
    FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

    // Waits until the configuration is loaded; call before the first widget is made.
    void wait();

private:
    std::thread loader_;
};
