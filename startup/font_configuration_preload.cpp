#include "startup/font_configuration_preload.h"

#include <fontconfig/fontconfig.h>

#include <clocale>
#include <csignal>
#include <pthread.h>
#include <system_error>

FontConfigurationPreload::FontConfigurationPreload() {
    std::setlocale(LC_ALL, "");
    // Signals are left to the main thread: the loader is started with all of them blocked.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
        loader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt loads the configuration itself when it needs it.
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

FontConfigurationPreload::~FontConfigurationPreload() {
    wait();
}

void FontConfigurationPreload::wait() {
    if (loader_.joinable()) {
        loader_.join();
    }
}
