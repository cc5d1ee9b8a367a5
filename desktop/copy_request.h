#pragma once
// What a copy of the program started later hands to the copy already running on the same
// files: a command word and a list of arguments, and the one-byte answer it gets back.
//
// On the wire (a Unix stream socket), all numbers unsigned 32-bit little-endian:
//   "VCR1"  count  { length  bytes } x count
// The first string is the command word, the others its arguments, all UTF-8. A request
// holds at most kMaxRequestStrings strings and kMaxRequestBytes bytes in all; anything
// else, including invalid UTF-8 or an empty command word, is refused as malformed. The
// running copy answers one byte, kRequestTaken or kRequestRefused (a command it does not
// know), and hangs up.
//
// "activate" (no arguments) is what a plain start sends: the running copy comes to the front.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <string>
#include <sys/types.h>

struct CopyRequest {
    QString command;
    QStringList arguments;

    bool operator==(const CopyRequest&) const = default;
};

inline const QString kActivateCommand = QStringLiteral("activate");

inline constexpr std::size_t kMaxRequestBytes = 256 * 1024;
inline constexpr std::size_t kMaxRequestStrings = 1024;
inline constexpr char kRequestTaken = 'Y';
inline constexpr char kRequestRefused = 'N';

// The request's bytes; empty when it would not fit the bounds above.
QByteArray encodeCopyRequest(const CopyRequest& request);

enum class RequestParse { Incomplete, Complete, Malformed };

// Reads a request from the bytes received so far. Complete sets request (and the bytes it
// took, in used); Incomplete asks for more bytes; Malformed is final. Never reads past
// bytes, never allocates more than the bytes' size.
RequestParse parseCopyRequest(const QByteArray& bytes, CopyRequest& request,
                              std::size_t* used = nullptr);

enum class HandOver {
    Taken,     // the running copy answered that it took the request
    Refused,   // it answered that it does not know the command
    NoAnswer,  // it holds the socket but gave no answer in time (stopped, hung, busy)
    NoListener // nothing listens at the address until the deadline
};

struct HandOverResult {
    HandOver outcome = HandOver::NoListener;
    pid_t peer = 0; // the listening process, when a connection was made; 0 otherwise
};

// Sends the request to the copy listening on the Unix socket at socketPath (at most 107
// bytes) and waits for its answer, trying again while nothing listens there yet (a copy
// coming up), all within the deadline. A listener of another user is never sent anything:
// it counts as no listener.
HandOverResult sendCopyRequest(const std::string& socketPath, const CopyRequest& request,
                               std::chrono::milliseconds deadline);
