// The list loader on arbitrary files: it ends, keeps its limits, and a saved list loads back.
#include "fuzz_temp_dir.h"
#include "store/data_files.h"
#include "store/data_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzzTempDir() + "/VCal02.DAT";
    writeFuzzFile(path, input);
    const std::vector<std::string> entries = loadList(path);
    if (entries.size() > size) {
        std::abort();
    }
    for (const std::string& entry : entries) {
        if (entry.size() > kListEntryLimit ||
            entry.find_first_of(std::string("\r\n\x1a", 3)) != std::string::npos) {
            std::abort();
        }
    }
    if (listEntriesOf(listFileBytes(entries)) != entries) {
        std::abort();
    }
    return 0;
}
