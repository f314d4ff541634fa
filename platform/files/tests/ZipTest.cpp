#include "RawZip.hpp"

#include <platform/files/Zip.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using platform::files::ZipEntry;
using platform::files::ZipError;
using platform::files::ZipException;
using platform::files::ZipReader;
using platform::files::ZipReadOptions;
using platform::files::ZipWriter;
using platform::files::testing::RawZipEntry;
using platform::files::testing::rawZip;

RawZipEntry entry(const QByteArray& name, const QByteArray& content, const std::function<void(RawZipEntry&)>& change = {})
{
    RawZipEntry made;
    made.name = name;
    made.content = content;
    if (change) {
        change(made);
    }
    return made;
}

std::optional<ZipError> zipErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ZipException& error) {
        return error.code();
    }
    return std::nullopt;
}

class Zip : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder_.filePath(name); }

    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    QByteArray contents(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList files() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir folder_;
};

TEST_F(Zip, StoredEntriesReadBackInTheOrderWritten)
{
    const QByteArray large(200'000, 'v');
    write(QStringLiteral("clip.mov"), large);
    {
        ZipWriter writer(path(QStringLiteral("a.zip")));
        writer.addBytes(QStringLiteral("doc"), QByteArrayLiteral("document"));
        writer.addFile(QStringLiteral("clip.mov"), path(QStringLiteral("clip.mov")));
        writer.addBytes(QStringLiteral("naïve.png"), QByteArray());
        writer.close();
    }
    EXPECT_TRUE(contents(QStringLiteral("a.zip")).startsWith(QByteArray::fromHex("504b0304")));

    ZipReader reader(path(QStringLiteral("a.zip")));
    ASSERT_EQ(reader.entries().size(), 3U);
    const QStringList names { QStringLiteral("doc"), QStringLiteral("clip.mov"), QStringLiteral("naïve.png") };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reader.entries()[i].name, names[static_cast<qsizetype>(i)]);
        EXPECT_EQ(reader.entries()[i].method, 0) << "stored";
        EXPECT_FALSE(reader.entries()[i].encrypted);
    }
    EXPECT_EQ(reader.readAll(reader.entries()[0]), QByteArrayLiteral("document"));
    std::vector<std::size_t> chunks;
    reader.read(reader.entries()[1], [&](const char*, std::size_t size) { chunks.push_back(size); }, 65536);
    EXPECT_EQ(chunks.front(), 65536U);
    reader.extract(reader.entries()[1], path(QStringLiteral("out.mov")));
    EXPECT_EQ(contents(QStringLiteral("out.mov")), large);
    EXPECT_TRUE(reader.readAll(reader.entries()[2]).isEmpty());
}

TEST_F(Zip, AReplacedFirstWordOpensOnlyThroughTheReplacementAndTheFileStaysUnchanged)
{
    {
        ZipWriter writer(path(QStringLiteral("p.zip")));
        writer.addBytes(QStringLiteral("doc"), QByteArrayLiteral("document"));
        writer.close();
    }
    QByteArray bytes = contents(QStringLiteral("p.zip"));
    bytes.replace(0, 4, QByteArray::fromHex("7963515a"));
    write(QStringLiteral("p.zip"), bytes);

    EXPECT_EQ(zipErrorOf([&] { ZipReader reader(path(QStringLiteral("p.zip"))); }), ZipError::openFailed);
    ZipReadOptions options;
    options.firstWord = std::array<char, 4> { 0x50, 0x4B, 0x03, 0x04 };
    ZipReader reader(path(QStringLiteral("p.zip")), options);
    EXPECT_EQ(reader.readAll(reader.entries().at(0)), QByteArrayLiteral("document"));
    EXPECT_EQ(contents(QStringLiteral("p.zip")), bytes);
}

TEST_F(Zip, HostileArchivesAreRefusedAndLeaveNothingBehind)
{
    const QByteArray zeros(20 * 1024 * 1024, '\0');
    std::vector<RawZipEntry> many(10'001, entry("x", "y"));
    for (std::size_t i = 0; i < many.size(); ++i) {
        many[i].name = "x" + QByteArray::number(static_cast<qulonglong>(i));
    }
    QByteArray cut = rawZip({ entry("a", "abc") });
    cut.chop(10);
    struct Case {
        const char* name;
        QByteArray archive;
        ZipError error;
    };
    const Case cases[] {
        { "CRC mismatch", rawZip({ entry("a", "abc", [](auto& e) { e.crc = 0x1234; }) }), ZipError::crcMismatch },
        { "encrypted", rawZip({ entry("a", "abc", [](auto& e) { e.flags = 1; }) }), ZipError::encrypted },
        { "declared 1 TiB", rawZip({ entry("a", "abc", [](auto& e) { e.declaredSize = 1ULL << 40; }) }),
            ZipError::limitExceeded },
        { "deflate bomb", rawZip({ entry("a", zeros, [](auto& e) { e.method = 8; }) }), ZipError::limitExceeded },
        { "bzip2", rawZip({ entry("a", "abc", [](auto& e) { e.method = 12; }) }), ZipError::unsupportedMethod },
        { "10,001 entries", rawZip(many), ZipError::limitExceeded },
        { "cut directory", cut, ZipError::openFailed },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QString archive = write(QStringLiteral("h.zip"), test.archive);
        const QString out = path(QStringLiteral("out"));
        const auto error = zipErrorOf([&] {
            ZipReader reader(archive);
            const ZipEntry entry = reader.entries().at(0);
            try {
                reader.extract(entry, out);
            } catch (const ZipException&) {
                EXPECT_EQ(zipErrorOf([&] { static_cast<void>(reader.readAll(entry)); }), test.error);
                throw;
            }
        });
        EXPECT_EQ(error, test.error);
        EXPECT_EQ(files(), QStringList { QStringLiteral("h.zip") }) << "no extract, no temporary file";
    }
}

TEST_F(Zip, ANameTwiceIsListedTwiceInArchiveOrder)
{
    ZipReader reader(write(QStringLiteral("d.zip"), rawZip({ entry("a", "first"), entry("a", "second") })));
    ASSERT_EQ(reader.entries().size(), 2U);
    EXPECT_EQ(reader.readAll(reader.entries()[1]), QByteArrayLiteral("second"));
}

TEST_F(Zip, WriterFailures)
{
    write(QStringLiteral("exists.zip"), QByteArrayLiteral("x"));
    EXPECT_EQ(zipErrorOf([&] { ZipWriter writer(path(QStringLiteral("exists.zip"))); }), ZipError::createFailed);

    {
        ZipWriter abandoned(path(QStringLiteral("abandoned.zip")));
        abandoned.addBytes(QStringLiteral("a"), QByteArrayLiteral("a"));
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("abandoned.zip"))));

    const QString source = write(QStringLiteral("gone"), QByteArrayLiteral("bytes"));
    ZipWriter writer(path(QStringLiteral("w.zip")));
    writer.addFile(QStringLiteral("gone"), source);
    EXPECT_EQ(zipErrorOf([&] { writer.addBytes(QStringLiteral("gone"), QByteArrayLiteral("again")); }),
        ZipError::writeFailed)
        << "a name already in the archive";
    QFile::remove(source);
    EXPECT_EQ(zipErrorOf([&] { writer.close(); }), ZipError::writeFailed) << "files are read when closing";
}

} // namespace
