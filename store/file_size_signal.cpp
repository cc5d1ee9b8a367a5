/*
 * Sets SIGXFSZ to SIG_IGN, a disposition that child processes inherit, even across exec.
 */
#include "store/file_size_signal.h"

#include <csignal>

void ignoreFileSizeSignal() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}
