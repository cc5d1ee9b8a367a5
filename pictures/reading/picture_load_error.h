#pragma once

#include <stdexcept>

// A picture file that cannot be shown: unknown kind, unreadable, or contents that do not
// decode. The picture pane reports it with its own message; what() says what went wrong.
class PictureLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
