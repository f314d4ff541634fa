#include <platform/files/ExtendedAttributes.hpp>
#include <platform/files/FilesError.hpp>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/xattr.h>
#include <unistd.h>

namespace {

using namespace platform::files;

class ExtendedAttributesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("item"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    std::optional<QByteArray> raw(const char* name) const
    {
        char buffer[256];
        const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, buffer, sizeof buffer);
        if (size < 0) {
            return std::nullopt;
        }
        return QByteArray(buffer, size);
    }

    QTemporaryDir folder;
    QString path;
};

TEST_F(ExtendedAttributesTest, WritesUnderTheUserNamespace)
{
    setExtendedAttribute(path, QStringLiteral("zq_w"), QByteArray("1"));
    EXPECT_EQ(raw("user.zq_w"), QByteArray("1"));
    EXPECT_EQ(extendedAttribute(path, QStringLiteral("zq_w")), QByteArray("1"));
    EXPECT_EQ(extendedAttribute(path, QStringLiteral("user.zq_w")), QByteArray("1"));

    setExtendedAttribute(path, QStringLiteral("user.zq_w"), QByteArray());
    EXPECT_EQ(raw("user.zq_w"), QByteArray());
    EXPECT_FALSE(raw("user.user.zq_w"));
}

TEST_F(ExtendedAttributesTest, MissingAttributeIsAbsentAndRemovalIsQuiet)
{
    EXPECT_FALSE(extendedAttribute(path, QStringLiteral("zq_w")));
    EXPECT_NO_THROW(removeExtendedAttribute(path, QStringLiteral("zq_w")));

    setExtendedAttribute(path, QStringLiteral("zq_w"), QByteArray(1000, 'v'));
    EXPECT_EQ(extendedAttribute(path, QStringLiteral("zq_w")), QByteArray(1000, 'v'));
    removeExtendedAttribute(path, QStringLiteral("zq_w"));
    EXPECT_FALSE(extendedAttribute(path, QStringLiteral("zq_w")));
}

// Names that already carry a Linux namespace are read in their bare form too.
TEST_F(ExtendedAttributesTest, ReadsTheBareFormWhenNoUserFormExists)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can write trusted attributes";
    }
    ASSERT_EQ(::setxattr(QFile::encodeName(path).constData(), "trusted.zq_w", "t", 1, 0), 0);
    EXPECT_EQ(extendedAttribute(path, QStringLiteral("trusted.zq_w")), QByteArray("t"));
}

TEST_F(ExtendedAttributesTest, MissingFileThrows)
{
    const QString missing = folder.filePath(QStringLiteral("missing"));
    for (const auto& operation : std::initializer_list<std::function<void()>> {
             [&] { setExtendedAttribute(missing, QStringLiteral("a"), QByteArray("1")); },
             [&] { (void)extendedAttribute(missing, QStringLiteral("a")); },
             [&] { removeExtendedAttribute(missing, QStringLiteral("a")); } }) {
        try {
            operation();
            ADD_FAILURE() << "no exception";
        } catch (const FilesException& exception) {
            EXPECT_EQ(exception.code(), FilesError::attributeFailed);
        }
    }
}

} // namespace
