#include <Common/DebugLog.hpp>

#include <gtest/gtest.h>

#include <QStringList>

using namespace common;

namespace {

QStringList* capturedMessages = nullptr;

void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (capturedMessages) {
        capturedMessages->append(message);
    }
}

} // namespace

TEST(UtilitiesDebugLog, LevelsRawValuesAndPrefixes)
{
    struct Case {
        DLogWarningLevel level;
        int raw;
        QString prefix;
    };
    const Case cases[] = {
        { DLogWarningLevel::none, 0, QString() },
        { DLogWarningLevel::notice, 1, QString::fromUtf8("\xE2\x9C\x85 ") },
        { DLogWarningLevel::warning, 2, QString::fromUtf8("\xE2\x9A\xA0\xEF\xB8\x8F ") },
        { DLogWarningLevel::error, 3, QString::fromUtf8("\xF0\x9F\x9B\x91 ") },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rawValue(c.level), c.raw);
        EXPECT_EQ(dLogWarningLevelFromRawValue(c.raw), c.level);
        EXPECT_EQ(prefix(c.level), c.prefix);
        EXPECT_EQ(debugLogLine(c.level, "CACHED: x"), c.prefix + "CACHED: x");
    }
    for (const std::int64_t unknown : { -1LL, 4LL, 1LL << 40 }) {
        EXPECT_EQ(dLogWarningLevelFromRawValue(unknown), DLogWarningLevel::none);
    }
}

TEST(UtilitiesDebugLog, WritesOnlyInDebugBuilds)
{
    QStringList messages;
    capturedMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    debugLog(DLogWarningLevel::error, "ERROR DELETING FILE: a");
    qInstallMessageHandler(previous);
    capturedMessages = nullptr;

    if constexpr (debugLogEnabled) {
        EXPECT_EQ(messages, QStringList { debugLogLine(DLogWarningLevel::error, "ERROR DELETING FILE: a") });
    } else {
        EXPECT_TRUE(messages.isEmpty());
    }
#ifdef NDEBUG
    EXPECT_FALSE(debugLogEnabled);
#endif
}
