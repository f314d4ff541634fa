#include "PackageParser.hpp"
#include "PackageSandbox.hpp"

#include <HelpView/TutorialUtilities.hpp>

#include <QDir>
#include <QFileInfo>

namespace corvale_test {
namespace {

class JsonArchive : public PackageSandbox {};

// The JSON archive has no reader of its own: unzipped, it opens through the tutorials' project set-up.
TEST_F(JsonArchive, UnzippedItOpensThroughTheTutorialSetUpWithItsDrawings)
{
    const RoundTripProject source = storeRoundTripProject();
    const Outcome<QString> archive = await(corvale::exportJSONArchive(
        services(), model::makeElementDocument(source.document), source.thumbnail));
    ASSERT_TRUE(archive.value);
    const QString unzipped = path(QStringLiteral("unzipped"));
    for (const ParsedEntry& entry : parseZip(readFile(*archive.value))) {
        writeFile(QDir(unzipped).filePath(entry.name), entry.data);
    }

    const document_test_fixtures::RecordingDispatch dispatch;
    const model::CompositionDocument opened = help_view::TutorialUtilities::tutorialDocument(
        QDir(unzipped).filePath(QStringLiteral("document.json")),
        [&](const QString& name) -> std::optional<QString> {
            const QString file = QDir(unzipped).filePath(name);
            return QFileInfo::exists(file) ? std::optional(file) : std::nullopt;
        },
        unzipped, dispatch, store());

    std::size_t drawingCount = 0;
    for (const model::ComposedElement& layer : opened.composition.composedElements) {
        if (const model::DrawingSequence* sequence = layer.element.drawingSequence()) {
            for (const model::Drawing& drawing : sequence->drawings) {
                const StoredDrawing& kept = drawings.at(drawing.id);
                EXPECT_EQ(store().drawingGraphicsData(*drawing.persistentStoreId).shapesData, kept.graphics.shapesData);
                const auto rendering = store().drawingRenderingData(*drawing.persistentStoreId);
                EXPECT_EQ(rendering.indexData, kept.rendering.indexData);
                EXPECT_EQ(rendering.vertexData, kept.rendering.vertexData);
                ++drawingCount;
            }
        }
    }
    EXPECT_EQ(drawingCount, 2U);
    EXPECT_EQ(opened.composition.composedElements.size(), source.document.composition.composedElements.size());
}

} // namespace
} // namespace corvale_test
