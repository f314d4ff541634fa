#include <platform/settings/UserDefaults.hpp>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::settings::UserDefaults;

class UserDefaultsTest : public ::testing::Test {
protected:
    QString path() const { return folder.filePath(QStringLiteral("defaults.ini")); }

    QTemporaryDir folder;
};

TEST_F(UserDefaultsTest, MissingKeyIsAbsentForEveryKind)
{
    const UserDefaults defaults(path());
    const QString key = QStringLiteral("missing");
    EXPECT_FALSE(defaults.contains(key));
    EXPECT_FALSE(defaults.string(key));
    EXPECT_FALSE(defaults.boolean(key));
    EXPECT_FALSE(defaults.integer(key));
    EXPECT_FALSE(defaults.real(key));
    EXPECT_FALSE(defaults.data(key));
}

// Zero, false and empty values are values, not absence; and each survives a relaunch unchanged.
TEST_F(UserDefaultsTest, ValuesReadTheSameBeforeAndAfterARelaunch)
{
    const QByteArray bytes("\x00\x01\xff@ByteArray(", 15);
    {
        UserDefaults defaults(path());
        defaults.setString(QStringLiteral("empty"), QString());
        defaults.setString(QStringLiteral("text"), QStringLiteral("ring"));
        defaults.setBoolean(QStringLiteral("flag"), false);
        defaults.setInteger(QStringLiteral("zero"), 0);
        defaults.setInteger(QStringLiteral("big"), std::numeric_limits<qint64>::min());
        defaults.setReal(QStringLiteral("third"), 1.0 / 3.0);
        defaults.setData(QStringLiteral("blob"), bytes);
        defaults.setData(QStringLiteral("noBytes"), QByteArray());
        ASSERT_TRUE(defaults.synchronize());
    }
    for (int launch = 0; launch < 2; ++launch) {
        UserDefaults defaults(path());
        EXPECT_EQ(defaults.string(QStringLiteral("empty")), QString());
        EXPECT_EQ(defaults.string(QStringLiteral("text")), QStringLiteral("ring"));
        EXPECT_EQ(defaults.boolean(QStringLiteral("flag")), false);
        EXPECT_EQ(defaults.integer(QStringLiteral("zero")), 0);
        EXPECT_EQ(defaults.integer(QStringLiteral("big")), std::numeric_limits<qint64>::min());
        EXPECT_EQ(defaults.real(QStringLiteral("third")), 1.0 / 3.0);
        EXPECT_EQ(defaults.data(QStringLiteral("blob")), bytes);
        EXPECT_EQ(defaults.data(QStringLiteral("noBytes")), QByteArray());
        ASSERT_TRUE(defaults.synchronize());
    }
}

TEST_F(UserDefaultsTest, ValueOfAnotherKindReadsAsAbsent)
{
    UserDefaults defaults(path());
    defaults.setString(QStringLiteral("word"), QStringLiteral("palette"));
    defaults.setData(QStringLiteral("blob"), QByteArray("abc"));
    defaults.setReal(QStringLiteral("half"), 0.5);

    EXPECT_FALSE(defaults.integer(QStringLiteral("word")));
    EXPECT_FALSE(defaults.real(QStringLiteral("word")));
    EXPECT_FALSE(defaults.boolean(QStringLiteral("word")));
    EXPECT_FALSE(defaults.data(QStringLiteral("word")));
    EXPECT_FALSE(defaults.string(QStringLiteral("blob")));
    EXPECT_FALSE(defaults.integer(QStringLiteral("half")));
    EXPECT_EQ(defaults.real(QStringLiteral("half")), 0.5);
}

TEST_F(UserDefaultsTest, StringArraysSurviveARelaunchAndOtherValuesAreNoArray)
{
    {
        UserDefaults defaults(path());
        defaults.setStringArray(QStringLiteral("one"), { QStringLiteral("onboarding") });
        defaults.setStringArray(QStringLiteral("none"), {});
        defaults.setString(QStringLiteral("word"), QStringLiteral("onboarding"));
        defaults.setInteger(QStringLiteral("number"), 3);
        defaults.setData(QStringLiteral("numbers"), QByteArray("[1,2]"));
        ASSERT_TRUE(defaults.synchronize());
    }
    const UserDefaults defaults(path());
    EXPECT_EQ(defaults.stringArray(QStringLiteral("one")), QStringList { QStringLiteral("onboarding") });
    EXPECT_EQ(defaults.stringArray(QStringLiteral("none")), QStringList {});
    EXPECT_FALSE(defaults.stringArray(QStringLiteral("word")));
    EXPECT_FALSE(defaults.stringArray(QStringLiteral("number")));
    EXPECT_FALSE(defaults.stringArray(QStringLiteral("numbers")));
    EXPECT_FALSE(defaults.stringArray(QStringLiteral("missing")));
}

TEST_F(UserDefaultsTest, RemoveMakesTheKeyAbsentInTheFile)
{
    {
        UserDefaults defaults(path());
        defaults.setInteger(QStringLiteral("count"), 3);
        defaults.remove(QStringLiteral("count"));
        defaults.remove(QStringLiteral("neverSet"));
        EXPECT_FALSE(defaults.contains(QStringLiteral("count")));
        ASSERT_TRUE(defaults.synchronize());
    }
    EXPECT_FALSE(UserDefaults(path()).integer(QStringLiteral("count")));
}

TEST_F(UserDefaultsTest, SynchronizePicksUpAnotherWriter)
{
    UserDefaults reader(path());
    EXPECT_FALSE(reader.string(QStringLiteral("tab")));
    {
        UserDefaults writer(path());
        writer.setString(QStringLiteral("tab"), QStringLiteral("ring"));
        ASSERT_TRUE(writer.synchronize());
    }
    ASSERT_TRUE(reader.synchronize());
    EXPECT_EQ(reader.string(QStringLiteral("tab")), QStringLiteral("ring"));
}

TEST_F(UserDefaultsTest, SynchronizeReportsAnUnwritableFile)
{
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    UserDefaults blocked(folder.filePath(QStringLiteral("blocker/defaults.ini")));
    blocked.setString(QStringLiteral("key"), QStringLiteral("value"));
    EXPECT_FALSE(blocked.synchronize());
    EXPECT_EQ(blocked.string(QStringLiteral("key")), QStringLiteral("value"));
}

TEST(UserDefaultsStandard, LivesUnderTheConfigFolderNamedForTheApplication)
{
    const QString file = UserDefaults::standard().filePath();
    EXPECT_TRUE(file.endsWith(QStringLiteral("/plumo3-tests/plumo3-tests.ini"))) << file.toStdString();
}

} // namespace
