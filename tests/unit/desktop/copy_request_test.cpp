// The request a later copy hands to the running one: what goes through whole, and the
// bounds no request may pass, whatever its bytes.

#include "desktop/copy_request.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// The request parsed from bytes, of which the first requestSize make the request.
CopyRequest parsed(const QByteArray& bytes, RequestParse expected, qsizetype requestSize = -1) {
    CopyRequest request;
    std::size_t used = 0;
    EXPECT_EQ(parseCopyRequest(bytes, request, &used), expected);
    if (expected == RequestParse::Complete) {
        EXPECT_EQ(used, static_cast<std::size_t>(requestSize < 0 ? bytes.size() : requestSize));
    }
    return request;
}

QStringList manyArguments(int count, qsizetype length) {
    QStringList arguments;
    for (int i = 0; i < count; ++i) {
        arguments.append(QString(length, u'a'));
    }
    return arguments;
}

} // namespace

TEST(CopyRequestTest, GoesThroughWhole) {
    const CopyRequest cases[] = {
        {QStringLiteral("activate"), {}},
        {QStringLiteral("import"), {QStringLiteral("/home/a b/x.ics"), QString()}},
        {QStringLiteral("import"), {QStringLiteral("Łódź 会議 \u202e"), QStringLiteral("\n\r\t")}},
        // The most strings a request may hold: the command and 1023 arguments.
        {QStringLiteral("import"), manyArguments(1023, 1)},
    };
    for (const CopyRequest& request : cases) {
        const QByteArray bytes = encodeCopyRequest(request);
        ASSERT_FALSE(bytes.isEmpty()) << request.command.toStdString();
        EXPECT_EQ(parsed(bytes, RequestParse::Complete), request);
        // Bytes after a request are not read.
        EXPECT_EQ(parsed(bytes + "tail", RequestParse::Complete, bytes.size()), request);
    }
}

TEST(CopyRequestTest, EveryPartOfARequestAsksForTheRest) {
    const QByteArray bytes =
        encodeCopyRequest({QStringLiteral("import"), {QStringLiteral("é"), QString()}});
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        parsed(bytes.left(length), RequestParse::Incomplete);
    }
}

TEST(CopyRequestTest, WhatCannotBeSentIsNotEncoded) {
    EXPECT_TRUE(encodeCopyRequest({QString(), {}}).isEmpty());
    EXPECT_TRUE(encodeCopyRequest({QStringLiteral("import"), manyArguments(1024, 1)}).isEmpty());
    // 256 KiB in all at most: four arguments of 64 KiB pass the bound with their headers.
    EXPECT_TRUE(encodeCopyRequest({QStringLiteral("import"), manyArguments(4, 65536)}).isEmpty());
    EXPECT_FALSE(encodeCopyRequest({QStringLiteral("import"), manyArguments(3, 65536)}).isEmpty());
}

TEST(CopyRequestTest, MalformedBytesAreRefused) {
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"another magic", QByteArray("VCR2\x01\0\0\0\x01\0\0\0a", 13)},
        {"a line of text", QByteArray("activate\n")},
        {"the first byte wrong", QByteArray("X")},
        {"no strings", QByteArray("VCR1\0\0\0\0", 8)},
        {"1025 strings", QByteArray("VCR1\x01\x04\0\0", 8)},
        {"a string of 2^32-1 bytes", QByteArray("VCR1\x01\0\0\0\xff\xff\xff\xff", 12)},
        {"a string past 256 KiB", QByteArray("VCR1\x01\0\0\0\x01\0\x04\0", 12)},
        {"an empty command", QByteArray("VCR1\x01\0\0\0\0\0\0\0", 12)},
        {"invalid UTF-8", QByteArray("VCR1\x01\0\0\0\x02\0\0\0\xc3\x28", 14)},
        {"a UTF-16 surrogate in UTF-8", QByteArray("VCR1\x01\0\0\0\x03\0\0\0\xed\xa0\x80", 15)},
    };
    for (const auto& malformed : cases) {
        SCOPED_TRACE(malformed.what);
        parsed(malformed.bytes, RequestParse::Malformed);
    }
}
