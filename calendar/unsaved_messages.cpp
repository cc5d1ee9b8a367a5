/*
 * Holds texts by key in one in-memory map that these functions share through kept().
 */
#include "calendar/unsaved_messages.h"

namespace {
std::map<std::string, std::string>& kept() {
    static std::map<std::string, std::string> messages;
    return messages;
}
} // namespace

void keepUnsavedMessage(const std::string& key, const std::string& text) {
    // An empty text is still an entry, unlike a forgotten key.
    kept()[key] = text;
}

std::optional<std::string> unsavedMessage(const std::string& key) {
    const auto found = kept().find(key);
    if (found == kept().end()) {
        return std::nullopt;
    }
    return found->second;
}

void forgetUnsavedMessage(const std::string& key) {
    kept().erase(key);
}

const std::map<std::string, std::string>& unsavedMessages() {
    // Not a copy: later changes show through it.
    return kept();
}

void forgetAllUnsavedMessages() {
    kept().clear();
}
