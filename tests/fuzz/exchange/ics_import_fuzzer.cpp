// Any bytes as an iCalendar file, and, planned against an empty calendar, as an import: it is
// refused with an ImportFileError or gives writes of existing days, each within 255 bytes.

#include "exchange/day_dates.h"
#include "exchange/ics_import.h"
#include "exchange/import_plan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const FileReading reading = readCalendarFile(bytes, QStringLiteral("fuzz.ics"));
        const ImportPlan plan = planImport(
            reading, [](const std::string&) { return std::string(); }, CodePage::windows1252, true);
        for (const auto& [key, value] : plan.writes) {
            if (!monthDayOfKey(key) || value.size() > kMessageLimit) {
                std::abort();
            }
        }
    } catch (const ImportFileError&) {
    }
    return 0;
}
