/*
 * Plays the import through in memory, one candidate after another, against a map that starts with
 * a day's stored message and then carries the plan's own changes. A candidate ends up added, kept
 * or skipped, and the days whose text changed become the writes at the end. Comparisons and
 * lengths work on code page bytes, while the lists for the user hold decoded text.
 */
#include "exchange/import_plan.h"

#include "core/code_page_text.h"

#include "widgets/unstorable_input.h"

#include <map>

namespace {

constexpr std::string_view kSeparator = "; ";

// The whole message is compared first because text may itself contain "; " and would then equal no
// single part. In "Eve; Party" the parts are "Eve" and "Party", so "Par" is not found.
bool holdsAsPart(const std::string& message, const std::string& text) {
    if (message == text) {
        return true;
    }
    std::size_t start = 0;
    while (start <= message.size()) {
        std::size_t end = message.find(kSeparator, start);
        if (end == std::string::npos) {
            end = message.size();
        }
        if (message.compare(start, end - start, text) == 0) {
            return true;
        }
        start = end + kSeparator.size();
    }
    return false;
}

} // namespace

std::string appendedMessage(const std::string& message, const std::string& text) {
    return message + std::string(kSeparator) + text;
}

ImportPlan planImport(const FileReading& reading,
                      const std::function<std::string(const std::string&)>& dayMessage,
                      CodePage page, bool append) {
    ImportPlan plan;
    plan.skipped = reading.skipped;
    std::map<std::string, std::string> messages; // the days looked at, as the plan leaves them
    std::vector<std::string> changedOrder;
    for (const ImportCandidate& candidate : reading.candidates) {
        const QString what = quotedWithOrigin(candidate.text, candidate.origin);
        if (const char32_t unheld = firstUnheld(page, candidate.text)) {
            plan.skipped.push_back({what, unstorableMessage(unheld)});
            continue;
        }
        const std::string key = dayKeyOf(candidate.date);
        // One byte per character: the first 255 bytes are the first 255 characters.
        const std::string text = encodeCodePage(page, candidate.text).substr(0, kMessageLimit);
        auto found = messages.find(key);
        // dayMessage is asked once per day and run; later candidates for that day see the planned
        // message instead.
        if (found == messages.end()) {
            found = messages.emplace(key, dayMessage(key)).first;
        }
        std::string& message = found->second;
        // Decoded from the cut bytes, so a text of 300 characters is shown as the 255 that would
        // be stored.
        PlannedDate planned{
            candidate.date, decodeCodePage(page, text), candidate.origin, {}, false, true};
        const bool firstChange =
            std::find(changedOrder.begin(), changedOrder.end(), key) == changedOrder.end();
        if (message.empty()) {
            message = text;
            plan.added.push_back(planned);
        } else if (holdsAsPart(message, text)) {
            plan.skipped.push_back({what, QStringLiteral("is already the message of ") +
                                              QString::fromStdString(dayName(candidate.date))});
            continue;
        } else {
            // Taken before appending. When two different texts meet on an empty day, the first is
            // added and the second is kept, with the first as its day message.
            planned.dayMessage = decodeCodePage(page, message);
            const std::string longer = appendedMessage(message, text);
            // The separator counts too: 250 bytes, 2 for "; " and 3 of new text just fit.
            planned.fits = longer.size() <= kMessageLimit;
            planned.appended = append && planned.fits;
            plan.kept.push_back(planned);
            if (!planned.appended) {
                continue;
            }
            message = longer;
        }
        if (firstChange) {
            changedOrder.push_back(key);
        }
    }
    // Each changed day gives one write with its final message, however many candidates went into
    // it.
    for (const std::string& key : changedOrder) {
        plan.writes.emplace_back(key, messages[key]);
    }
    return plan;
}
