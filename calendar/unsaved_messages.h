#pragma once
// Day messages whose write failed in this run. The text the user typed is kept here, so the
// next showing of the message dialog for that day offers it again and the end of the
// program can try once more to store it; it is forgotten once the day's message is stored,
// and when the user cancels the dialog that offered it.

#include <map>
#include <optional>
#include <string>

// Keeps the bytes that were meant for the day's key (empty for a removal).
void keepUnsavedMessage(const std::string& key, const std::string& text);
// The bytes kept for the key, if its last write failed.
std::optional<std::string> unsavedMessage(const std::string& key);
void forgetUnsavedMessage(const std::string& key);
// Every kept message by key, in key order.
const std::map<std::string, std::string>& unsavedMessages();
void forgetAllUnsavedMessages();
