// Any bytes as a vCard file: the reader either refuses them with an ImportFileError or gives
// dates that exist, each with a text.

#include "exchange/vcard_import.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const FileReading reading = readContactsFile(bytes, QStringLiteral("fuzz.vcf"));
        for (const ImportCandidate& candidate : reading.candidates) {
            if (!isDayOfSomeYear(candidate.date) || candidate.text.isEmpty()) {
                std::abort();
            }
        }
    } catch (const ImportFileError&) {
    }
    return 0;
}
