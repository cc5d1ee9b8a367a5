/*
 * Redirects the descriptor itself rather than the stdio stream, so output that bypasses stdio is
 * caught too, and undoes it once, whichever of text() and the destructor comes first.
 */
#include "tests/support/captured_stderr.h"

#include <cstdio>
#include <unistd.h>

CapturedStandardError::CapturedStandardError() {
    file.open();
    // Buffered text belongs to the old destination, so it must leave before the descriptor moves.
    std::fflush(stderr);
    saved = ::dup(STDERR_FILENO);
    ::dup2(file.handle(), STDERR_FILENO);
}

CapturedStandardError::~CapturedStandardError() {
    restore();
}

QString CapturedStandardError::text() {
    restore();
    file.seek(0);
    return QString::fromLocal8Bit(file.readAll());
}

void CapturedStandardError::restore() {
    if (saved >= 0) {
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        saved = -1;
    }
}
