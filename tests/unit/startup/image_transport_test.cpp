/*
 * Checks that preferPlainImageTransport() sets QT_XCB_NO_MITSHM to "1" when the variable is unset
 * and leaves a value already present alone. The guard object puts the environment into a known
 * state before each call, and its destructor undoes both changes.
 */
#include "startup/image_transport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Runs the body with QT_XCB_NO_MITSHM as given (nullptr: unset), restoring it after.
class TransportVariable {
public:
    explicit TransportVariable(const char* value) {
        if (const char* old = std::getenv(kName)) {
            // The text is copied because the pointer getenv gives may not survive the setenv or
            // unsetenv below.
            saved = old;
            hadValue = true;
        }
        value != nullptr ? setenv(kName, value, 1) : unsetenv(kName);
    }
    ~TransportVariable() { hadValue ? setenv(kName, saved.c_str(), 1) : unsetenv(kName); }
    TransportVariable(const TransportVariable&) = delete;
    TransportVariable& operator=(const TransportVariable&) = delete;

    static const char* value() { return std::getenv(kName); }

private:
    static constexpr const char* kName = "QT_XCB_NO_MITSHM";
    std::string saved;
    bool hadValue = false;
};

} // namespace

TEST(ImageTransport, SharedMemoryIsTurnedOffUnlessTheUserChose) {
    {
        const TransportVariable unset(nullptr);
        preferPlainImageTransport();
        ASSERT_NE(TransportVariable::value(), nullptr);
        EXPECT_STREQ(TransportVariable::value(), "1");
    }
    // The empty string counts as a choice too: being set decides, not what the value says.
    for (const char* chosen : {"0", "", "1"}) {
        const TransportVariable user(chosen);
        preferPlainImageTransport();
        ASSERT_NE(TransportVariable::value(), nullptr);
        EXPECT_STREQ(TransportVariable::value(), chosen);
    }
}
