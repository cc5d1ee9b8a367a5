// The notes loader on arbitrary files: the text has CR LF line ends only, no NUL, fits the
// limit as stored, and loading it again changes nothing; it is refused only when the file or
// its stored text is over the limit.
#include "fuzz_temp_dir.h"
#include "store/data_files.h"
#include "store/data_text.h"
#include "store/store_errors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzzTempDir() + "/VCal01.DAT";
    writeFuzzFile(path, input);
    std::string text;
    try {
        text = loadNotes(path);
    } catch (const TextTooLongError&) {
        if (size <= kNotesLimit && notesTextOf(input).size() <= kNotesLimit) {
            std::abort();
        }
        forgetUnloadedFiles();
        return 0;
    }
    if (size > kNotesLimit || text.size() > kNotesLimit || text.find('\0') != std::string::npos) {
        std::abort();
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool lonelyCr = text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n');
        const bool lonelyLf = text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
        if (lonelyCr || lonelyLf) {
            std::abort();
        }
    }
    if (notesTextOf(text) != text) {
        std::abort();
    }
    return 0;
}
