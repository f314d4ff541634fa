#include "DocumentFiles.hpp"

#include <FennicImport/FennicClipConversion.hpp>
#include <FennicImport/FennicDocumentReader.hpp>
#include <FennicImport/FennicImportManagerError.hpp>

#include <DocumentTestFixtures/RecordingDispatch.hpp>
#include <Model/Composition.hpp>
#include <Model/DrawingElementWrapper.hpp>
#include <Model/DrawingSequence.hpp>
#include <RenderingModel/KeyframeRenderingModel.hpp>

#include <platform/archive/ArchiveError.hpp>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fennic_import {
namespace {

using namespace fennic_model;
using namespace fennic_import::testing;

QString sample(const QString& relativePath)
{
    return QStringLiteral(PLUMO_DOCUMENT_SAMPLES "/") + relativePath;
}

class FennicSampleDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFile::exists(sample("xmltest/xmltest.zip")) || !QFile::exists(sample("bplist-parser/test/uid.bplist"))) {
            GTEST_SKIP() << "scripts/fetch-document-samples has not fetched the sample packages";
        }
    }

    QTemporaryDir folder;
};

TEST_F(FennicSampleDocuments, AZipArchiveFrom1998HasNoDocument)
{
    const QString plain = folder.filePath("xmltest.zip");
    ASSERT_TRUE(QFile::copy(sample("xmltest/xmltest.zip"), plain));
    const QString disguised = folder.filePath("xmltest-disguised.zip");
    ASSERT_TRUE(QFile::copy(plain, disguised));
    QFile::setPermissions(disguised, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    disguise(disguised);
    for (const QString& path : { plain, disguised }) {
        const QByteArray before = fileBytes(path);
        try {
            static_cast<void>(readDocument(path));
            ADD_FAILURE() << path.toStdString();
        } catch (const FennicImportManagerException& error) {
            EXPECT_EQ(error.code(), FennicImportManagerError::dataEntryNotFound) << path.toStdString();
        }
        EXPECT_EQ(fileBytes(path), before);
    }
}

TEST_F(FennicSampleDocuments, ARealArchiversDictionaryAndPlainPropertyListsAreNoDocuments)
{
    const QString dictionaryArchive = folder.filePath("uid.fn");
    writeZip(dictionaryArchive, { { "plumo.data", fileBytes(sample("bplist-parser/test/uid.bplist")) } });
    try {
        static_cast<void>(readDocument(dictionaryArchive));
        ADD_FAILURE();
    } catch (const FennicImportManagerException& error) {
        EXPECT_EQ(error.code(), FennicImportManagerError::unarchiveCanvasClipFailed);
    }

    for (const char* name : { "sample1.bplist", "sample2.bplist" }) {
        const QString path = folder.filePath(QString::fromUtf8(name) + ".fn");
        writeZip(path, { { "plumo.data", fileBytes(sample(QStringLiteral("bplist-parser/test/") + name)) } });
        EXPECT_THROW(static_cast<void>(readDocument(path)), platform::archive::ArchiveException) << name;
    }
}

TEST(FennicPlistDocument, AnArchiveWrittenByPythonsPlistlibReadsAndConverts)
{
    QTemporaryDir folder;
    const QString work = folder.filePath("work");
    ASSERT_TRUE(QDir().mkpath(work));
    run("python3", { QStringLiteral(FENNIC_IMPORT_TESTS "/write_plist_document.py"), "plumo.data" }, work);
    run("zip", { "-q", "document.fn", "plumo.data" }, work);
    disguise(work + "/document.fn");

    const auto main = readDocument(work + "/document.fn");
    const auto composition = std::dynamic_pointer_cast<const FennicComposition>(main);
    ASSERT_TRUE(composition);
    EXPECT_EQ(composition->canvasFrame(), QRectF(0, 0, 640, 480));
    const auto sequence = std::dynamic_pointer_cast<const FennicDrawingSequence>(composition->canvasComposedClips()[0]->clip());
    ASSERT_TRUE(sequence);
    EXPECT_EQ(sequence->framesPerSecond(), 12);
    EXPECT_DOUBLE_EQ(sequence->durationInTicks(), 5.0);

    const auto element = convertCanvasClip(*main, document_test_fixtures::RecordingDispatch());
    ASSERT_TRUE(element.isComposition());
    const model::ComposedElement& layer = element.composition()->composedElements.front();
    EXPECT_EQ(layer.startTick, 90);
    const auto& motion = dynamic_cast<const rendering_model::KeyframeRenderingModel&>(*layer.renderingModel);
    ASSERT_EQ(motion.keyframes().size(), 2U);
    EXPECT_EQ(motion.keyframes()[1]->tick(), 30);
    EXPECT_EQ(motion.keyframes()[0]->anchor(), QPointF(5, 5));
    ASSERT_TRUE(motion.keyframes()[0]->path());
    EXPECT_EQ(motion.keyframes()[0]->path()->elements().size(), 2U);
    const model::DrawingSequence& drawings = *layer.element.drawingSequence();
    ASSERT_EQ(drawings.drawings.size(), 2U);
    EXPECT_EQ(drawings.drawings[1].bounds, QRectF(0, 0, 10, 10));
    const auto& shape = *drawings.drawings[1].elements->front().shape();
    EXPECT_EQ(shape.paths.size(), 1U);
    EXPECT_NEAR(shape.color.solidColor()->redF(), 0.5, 1e-4);
}

} // namespace
} // namespace fennic_import
