#pragma once
// The errors the store raises; what() is the message the user sees.

#include <stdexcept>
#include <string>

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A settings write failed.
class ProfileWriteError : public StoreError {
public:
    explicit ProfileWriteError(const std::string& path)
        : StoreError("Unable to write to " + path) {}
};

// A data file could not be created or replaced.
class FileCreateError : public StoreError {
public:
    explicit FileCreateError(const std::string& path) : StoreError("Cannot create file " + path) {}
};

// A data file could not be opened for loading.
class FileOpenError : public StoreError {
public:
    explicit FileOpenError(const std::string& path) : StoreError("Cannot open file " + path) {}
};

// The notes file is larger than the notes pane can load.
class TextTooLongError : public StoreError {
public:
    TextTooLongError() : StoreError("Text greater than 32K") {}
};
