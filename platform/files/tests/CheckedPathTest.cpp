#include <platform/files/CheckedPath.hpp>
#include <platform/files/FilesError.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using platform::files::checkedJoin;
using platform::files::FilesError;
using platform::files::FilesException;
using platform::files::NameKind;

struct JoinCase {
    const char* label;
    const char* name;
    NameKind kind;
    std::optional<FilesError> error; // none: the join succeeds
};

void PrintTo(const JoinCase& c, std::ostream* out)
{
    *out << '"' << c.name << (c.kind == NameKind::bareName ? "\" as a bare name" : "\" as a relative path");
}

class CheckedJoinTest : public ::testing::TestWithParam<JoinCase> { };

std::optional<FilesError> joinError(const QString& name, NameKind kind)
{
    try {
        (void)checkedJoin(QStringLiteral("/base"), name, kind);
        return std::nullopt;
    } catch (const FilesException& exception) {
        return exception.code();
    }
}

TEST_P(CheckedJoinTest, RefusesNamesThatLeaveTheFolder)
{
    const JoinCase& c = GetParam();
    EXPECT_EQ(joinError(QString::fromUtf8(c.name), c.kind), c.error) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Names, CheckedJoinTest,
    ::testing::Values(JoinCase { "plainName", "photo.HEIC", NameKind::bareName, std::nullopt },
        JoinCase { "leadingDots", "..hidden", NameKind::bareName, std::nullopt },
        JoinCase { "backslash", "back\\slash", NameKind::bareName, std::nullopt },
        JoinCase { "empty", "", NameKind::bareName, FilesError::emptyName },
        JoinCase { "parent", "..", NameKind::bareName, FilesError::parentReference },
        JoinCase { "current", ".", NameKind::bareName, FilesError::currentReference },
        JoinCase { "absolute", "/etc/passwd", NameKind::bareName, FilesError::absolutePath },
        JoinCase { "separator", "a/b", NameKind::bareName, FilesError::separatorInName },
        JoinCase { "nestedPath", "a/b", NameKind::relativePath, std::nullopt },
        JoinCase { "escapingPath", "a/../../b", NameKind::relativePath, FilesError::parentReference },
        JoinCase { "currentInPath", "a/./b", NameKind::relativePath, FilesError::currentReference },
        JoinCase { "emptyComponent", "a//b", NameKind::relativePath, FilesError::emptyName },
        JoinCase { "trailingSeparator", "a/", NameKind::relativePath, FilesError::emptyName },
        JoinCase { "absolutePath", "/a", NameKind::relativePath, FilesError::absolutePath }),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.label); });

TEST(CheckedJoin, RefusesNulCharacters)
{
    QString name = QStringLiteral("a.png");
    name.insert(1, QChar(u'\0'));
    EXPECT_EQ(joinError(name, NameKind::bareName), FilesError::invalidCharacter);
}

TEST(CheckedJoin, JoinsWithOneSeparator)
{
    EXPECT_EQ(checkedJoin(QStringLiteral("/base"), QStringLiteral("x")), QStringLiteral("/base/x"));
    EXPECT_EQ(checkedJoin(QStringLiteral("/base/"), QStringLiteral("x")), QStringLiteral("/base/x"));
    EXPECT_EQ(checkedJoin(QStringLiteral("/base"), QStringLiteral("x/y"), NameKind::relativePath),
        QStringLiteral("/base/x/y"));
}

} // namespace
