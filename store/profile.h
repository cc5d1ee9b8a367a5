#pragma once
// The settings store. The settings file is read anew on every call and never held open: a
// read finds the first "[section]" whose name matches (ASCII case ignored, blanks around
// names ignored, names cut to 127 characters) and in it the first "key=" line, whose value is
// the rest of the line; a missing file, section or key gives the default. A write rewrites the
// whole file under a lock on its directory and replaces it atomically, changing only the one
// value (or adding the key at the end of its section, or the section at the end of the file)
// and keeping every other byte; new lines end with CR LF.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr std::size_t kProfileValueLimit = 255;
// The largest settings file that is read. The program writes at most 366 day messages of 255
// characters and four options, under 100 KiB; the bound leaves room for a file edited by hand
// many times over, while a file without end (a device, a file of /proc) is never read whole.
// A larger file reads as missing, and a write refuses to replace it.
inline constexpr std::size_t kSettingsFileLimit = 16 * 1024 * 1024;

class TIniFile {
public:
    // Records the path only; nothing is opened or created.
    explicit TIniFile(std::string fileName);
    const std::string& fileName() const { return fileName_; }

    // The stored value, cut to 255 characters, or def. Never fails.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    int32_t readInteger(std::string_view section, std::string_view key, int32_t def) const;
    bool readBool(std::string_view section, std::string_view key, bool def) const;

    // Each throws ProfileWriteError ("Unable to write to <path>") when the file cannot be
    // written; the file is then as it was.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int32_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    // Several keys of one section in one rewrite of the file, as writeString would set them
    // one after another: under one lock and one atomic replacement, so either all of them are
    // written or, on failure (ProfileWriteError), none.
    void writeStrings(std::string_view section,
                      const std::vector<std::pair<std::string, std::string>>& values);

private:
    std::string fileName_;
};
