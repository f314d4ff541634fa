#include "DecodedFixture.hpp"
#include "DocumentFiles.hpp"
#include "RawZip.hpp"
#include "TestArchives.hpp"

#include <FennicImport/FennicDocumentReader.hpp>
#include <FennicImport/FennicImportManagerError.hpp>
#include <FennicModel/FennicComposition.hpp>
#include <FennicModel/FennicDrawingSequence.hpp>
#include <FennicModel/FennicImageClip.hpp>

#include <platform/archive/KeyedArchiver.hpp>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace fennic_import {
namespace {

using namespace fennic_model;
using namespace fennic_model::testing;
using namespace fennic_import::testing;

std::optional<FennicImportManagerError> importError(const std::function<void()>& read)
{
    try {
        read();
    } catch (const FennicImportManagerException& error) {
        return error.code();
    }
    return std::nullopt;
}

class FennicDocumentReader : public ::testing::Test {
protected:
    QString document(const QByteArray& data, const QString& name = "document.fn")
    {
        const QString path = folder.filePath(name);
        writeZip(path, { { "plumo.data", data } });
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(FennicDocumentReader, FirstWordsAreRepairedInMemoryAndFilesStayAsTheyWere)
{
    const QByteArray data = documentArchive({ imageClip("A") });
    const struct {
        const char* name;
        std::function<void(const QString&)> prepare;
        std::optional<FennicImportManagerError> error;
    } cases[] = {
        { "plain", [](const QString&) {}, std::nullopt },
        { "disguised", [](const QString& path) { disguise(path); }, std::nullopt },
        { "read-only disguised",
            [](const QString& path) {
                disguise(path);
                QFile::setPermissions(path, QFileDevice::ReadOwner);
            },
            std::nullopt },
        { "three bytes", [](const QString& path) { writeFile(path, "PK\x03"); },
            FennicImportManagerError::createArchiveFailed },
        { "another word",
            [](const QString& path) {
                QByteArray bytes = fileBytes(path);
                bytes.replace(0, 4, "ZQcy");
                writeFile(path, bytes);
            },
            FennicImportManagerError::createArchiveFailed },
    };
    for (const auto& row : cases) {
        const QString path = document(data, QString::fromUtf8(row.name) + ".fn");
        row.prepare(path);
        const QByteArray before = fileBytes(path);
        std::shared_ptr<const FennicCanvasClip> clip;
        EXPECT_EQ(importError([&] { clip = readFileCoordinated(path); }), row.error) << row.name;
        EXPECT_EQ(static_cast<bool>(clip), !row.error) << row.name;
        EXPECT_EQ(fileBytes(path), before) << row.name;
    }
}

TEST_F(FennicDocumentReader, ArchivesWithoutADocumentAreRefused)
{
    const auto entry = [](const char* name, const QByteArray& content) {
        platform::files::testing::RawZipEntry made;
        made.name = name;
        made.content = content;
        return made;
    };
    const struct {
        const char* name;
        std::vector<platform::files::testing::RawZipEntry> entries;
        FennicImportManagerError error;
    } archives[] = {
        { "no data entry", { entry("plumo.data/inner", "x"), entry("document.json", "{}") },
            FennicImportManagerError::dataEntryNotFound },
        // Which one is meant cannot be told.
        { "two data entries",
            { entry("plumo.data", documentArchive({ imageClip("A") })),
                entry("plumo.data", documentArchive({ imageClip("B") })) },
            FennicImportManagerError::createArchiveFailed },
    };
    for (const auto& row : archives) {
        const QString path = folder.filePath(QString::fromUtf8(row.name) + ".zip");
        writeFile(path, platform::files::testing::rawZip(row.entries));
        EXPECT_EQ(importError([&] { static_cast<void>(readDocument(path)); }), row.error) << row.name;
    }

    const struct {
        const char* name;
        QByteArray data;
        FennicImportManagerError error;
    } cases[] = {
        { "empty root", archive::archivedData(archive::ArchiveObject::array({})), FennicImportManagerError::nilCanvasClip },
        { "no array", archive::archivedData(archive::ArchiveObject::string("clip")),
            FennicImportManagerError::unarchiveCanvasClipFailed },
        { "no clip in the array",
            archive::archivedData(archive::ArchiveObject::array({ archive::ArchiveObject::string("clip") })),
            FennicImportManagerError::unarchiveCanvasClipFailed },
        { "unknown GUID", documentArchive({ composition("C", { composedClip("missing", 0, 0) }) }),
            FennicImportManagerError::canvasClipNotFound },
    };
    for (const auto& row : cases) {
        EXPECT_EQ(importError([&] { static_cast<void>(readDocument(document(row.data, QString::fromUtf8(row.name)))); }),
            row.error)
            << row.name;
    }
}

TEST_F(FennicDocumentReader, PlacementsAreLinkedAcrossTheWholeArray)
{
    const auto main = unarchiveCanvasClip(
        documentArchive({ imageClip("I"), drawingSequence("S", { drawing("D1", {}) }, 12), imageClip("S2"),
            composition("C", { composedClip("S", 0, 0), composedClip("S", 40, 1), composedClip("I", 0, 2) }) }),
        false);
    const auto linked = std::dynamic_pointer_cast<const FennicComposition>(main);
    ASSERT_TRUE(linked);
    const auto& placed = linked->canvasComposedClips();
    ASSERT_EQ(placed.size(), 3U);
    EXPECT_TRUE(std::dynamic_pointer_cast<const FennicDrawingSequence>(placed[0]->clip()));
    EXPECT_EQ(placed[0]->clip(), placed[1]->clip());
    EXPECT_EQ(placed[0]->referringComposition(), linked);
    EXPECT_EQ(placed[2]->clip()->guid(), "I");

    // A later clip with the same GUID wins.
    const auto duplicate = std::dynamic_pointer_cast<const FennicComposition>(unarchiveCanvasClip(
        documentArchive({ imageClip("X"), drawingSequence("X", {}, 12), composition("C", { composedClip("X", 0, 0) }) }),
        false));
    ASSERT_TRUE(duplicate);
    EXPECT_TRUE(std::dynamic_pointer_cast<const FennicDrawingSequence>(duplicate->canvasComposedClips()[0]->clip()));
}

TEST_F(FennicDocumentReader, ReadingGivesClipsAndDrawingsFreshGuidsAndWritesOneConsoleLine)
{
    const QByteArray data = documentArchive({ drawingSequence("S", { drawing("D1", {}), drawing("D2", {}) }, 12),
        composition("C", { composedClip("S", 0, 0) }) });
    const QString path = document(data);
    ::testing::internal::CaptureStdout();
    const auto main = readDocument(path);
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(console, "byte count = " + std::to_string(data.size()) + "\n");

    const auto linked = std::dynamic_pointer_cast<const FennicComposition>(main);
    ASSERT_TRUE(linked);
    EXPECT_NE(linked->guid(), "C");
    EXPECT_EQ(linked->guid().size(), 36);
    EXPECT_EQ(linked->guid(), linked->guid().toUpper());
    const auto& composedClip = linked->canvasComposedClips().front();
    EXPECT_EQ(composedClip->guid(), "S");
    const auto sequence = std::dynamic_pointer_cast<const FennicDrawingSequence>(composedClip->clip());
    ASSERT_TRUE(sequence);
    EXPECT_NE(sequence->guid(), "S");
    EXPECT_NE(sequence->drawings()[0]->guid(), "D1");
    EXPECT_NE(sequence->drawings()[0]->guid(), sequence->drawings()[1]->guid());

    // A single clip comes back as it was but for its GUID.
    const auto single = std::dynamic_pointer_cast<const FennicImageClip>(unarchiveCanvasClip(documentArchive({ imageClip("A") }), true));
    ASSERT_TRUE(single);
    EXPECT_NE(single->guid(), "A");
    EXPECT_EQ(single->imageOrientation(), 3);
}

TEST_F(FennicDocumentReader, ReadsArchivesOfOtherZipWriters)
{
    const QByteArray data = documentArchive({ imageClip("B"), composition("C", { composedClip("B", 0, 0) }) });
    const QString work = folder.filePath("work");
    ASSERT_TRUE(QDir().mkpath(work));
    writeFile(work + "/plumo.data", data);
    writeFile(work + "/readme.txt", QByteArray(5000, 'a'));
    const char* script = R"(
import sys, zipfile
data = open('plumo.data', 'rb').read()
for name, method, zip64 in [('py-stored.zip', zipfile.ZIP_STORED, False), ('py-deflated.zip', zipfile.ZIP_DEFLATED, False),
                            ('py-zip64.zip', zipfile.ZIP_DEFLATED, True)]:
    with zipfile.ZipFile(name, 'w', compression=method) as archive:
        archive.writestr('readme.txt', b'hello')
        with archive.open('plumo.data', 'w', force_zip64=zip64) as entry:
            entry.write(data)
)";
    run("python3", { "-c", script }, work);
    run("zip", { "-q", "-0", "infozip-stored.zip", "plumo.data", "readme.txt" }, work);
    run("zip", { "-q", "-9", "infozip-deflated.zip", "readme.txt", "plumo.data" }, work);
    run("zip", { "-q", "-fz", "infozip-zip64.zip", "plumo.data" }, work);
    run("sh", { "-c", "zip -q - plumo.data readme.txt > infozip-streamed.zip" }, work);

    for (const char* name : { "py-stored.zip", "py-deflated.zip", "py-zip64.zip", "infozip-stored.zip",
             "infozip-deflated.zip", "infozip-zip64.zip", "infozip-streamed.zip" }) {
        const QString path = work + "/" + name;
        for (const bool disguised : { false, true }) {
            if (disguised) {
                disguise(path);
            }
            const QByteArray before = fileBytes(path);
            std::shared_ptr<const FennicCanvasClip> main;
            ASSERT_NO_THROW(main = readDocument(path)) << name << " disguised " << disguised;
            const auto linked = std::dynamic_pointer_cast<const FennicComposition>(main);
            ASSERT_TRUE(linked) << name;
            EXPECT_TRUE(linked->canvasComposedClips()[0]->clip()) << name;
            EXPECT_EQ(fileBytes(path), before) << name;
        }
    }
}

} // namespace
} // namespace fennic_import
