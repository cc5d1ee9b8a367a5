// Whatever bytes a peer sends, reading a request stays within them, and a request read whole
// is written back to bytes that read the same.

#include "desktop/copy_request.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CopyRequest request;
    std::size_t used = 0;
    if (parseCopyRequest(bytes, request, &used) != RequestParse::Complete) {
        return 0;
    }
    if (used > size || request.command.isEmpty()) {
        std::abort();
    }
    CopyRequest again;
    if (parseCopyRequest(encodeCopyRequest(request), again) != RequestParse::Complete ||
        !(again == request)) {
        std::abort();
    }
    return 0;
}
