#include "ProjectValues.hpp"
#include "StoreSandbox.hpp"

#include <PersistentStore/CompositionDocumentRecords.hpp>

#include <Common/Directories.hpp>

#include <Model/ComposedElement.hpp>
#include <Model/MaskLoadable.hpp>
#include <Model/MaskToolBuffers.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
using namespace persistent_store;
using ProjectRoundTrip = StoreSandbox;

std::shared_ptr<model::PersistentStoreId> storedCopyOf(const std::shared_ptr<model::PersistentStoreId>& id)
{
    return std::make_shared<model::PersistentStoreId>(*id);
}

TEST_F(ProjectRoundTrip, AProjectWithEveryElementKindReadsBackEqualAfterReopening)
{
    model::CompositionDocument document = everyKindProject();
    document.selectedComposedElement = document.composition.composedElements[2];
    store().insertCompositionDocument(document, inputsFor(document.composition), store().mainStoreIdentifier());
    ASSERT_FALSE(document.persistentStoreId()->isEmpty());
    const QString uri
        = document.persistentStoreId()->objectIdentifier<platform::objectstore::ObjectId>()->uriRepresentation();

    reopen();
    int workers = 0;
    const model::CompositionDocument read = store().compositionDocument(
        *store().persistentStoreId(uri, store().mainStoreIdentifier()), [&workers](const auto&) {
            ++workers;
            return nullptr;
        });
    EXPECT_EQ(read, document);
    EXPECT_EQ(workers, 9) << "one worker per layer, nested layers included";
    ASSERT_EQ(read.composition.composedElements.size(), document.composition.composedElements.size());
    for (std::size_t index = 0; index < read.composition.composedElements.size(); ++index) {
        const model::ComposedElement& layer = read.composition.composedElements[index];
        const model::ComposedElement& original = document.composition.composedElements[index];
        EXPECT_TRUE(layer.renderingModel->isEqual(*original.renderingModel)) << index;
        EXPECT_EQ(layer.element, original.element) << index;
        EXPECT_EQ(layer.chromaFilter, original.chromaFilter) << index;
        EXPECT_EQ(layer.cropInsets, original.cropInsets) << index;
        EXPECT_EQ(layer.toolDocument, original.toolDocument) << index;
    }
    // Both camera layers show one value with one persistent-store id.
    EXPECT_EQ(read.composition.composedElements[0].element.persistentStoreId(),
        read.composition.composedElements[1].element.persistentStoreId());
    EXPECT_FALSE(context().hasChanges()) << "opening a project marks nothing changed";
}

TEST_F(ProjectRoundTrip, SavingAnOpenedProjectUnchangedWritesNothing)
{
    model::CompositionDocument document = everyKindProject();
    store().insertCompositionDocument(document, inputsFor(document.composition), store().mainStoreIdentifier());
    const auto id = storedCopyOf(document.persistentStoreId());
    reopen();
    const model::CompositionDocument opened = store().compositionDocument(*id, nullptr);
    auto record = std::dynamic_pointer_cast<ManagedCompositionDocument>(store().managedObject(*id));
    const auto layers = record->toOne("composition")->toMany("composedElements");
    std::vector<QByteArray> archives;
    for (const auto& layer : layers) {
        archives.push_back(*layer->data("modelData"));
    }
    bool anyChange = false;
    // The update saves only when something changed; watch the layer records instead of the file.
    updateCompositionDocument(*record, opened);
    for (const auto& layer : layers) {
        anyChange = anyChange || layer->isUpdated();
    }
    EXPECT_FALSE(anyChange);
    EXPECT_FALSE(context().hasChanges());
    for (std::size_t index = 0; index < layers.size(); ++index) {
        EXPECT_EQ(*layers[index]->data("modelData"), archives[index]) << index;
    }
}

TEST_F(ProjectRoundTrip, AnEditedMotionIsWrittenAndReadBack)
{
    model::CompositionDocument document = everyKindProject();
    store().insertCompositionDocument(document, inputsFor(document.composition), store().mainStoreIdentifier());
    const auto id = storedCopyOf(document.persistentStoreId());
    reopen();
    model::CompositionDocument opened = store().compositionDocument(*id, nullptr);
    // A new segmented model on one layer, and a keyframe model replaced by another keyframe model (same stamp 0).
    opened.composition.composedElements[0].renderingModel = segmentedMotion(500);
    opened.composition.composedElements[1].renderingModel = keyframeMotion(700);
    store().updateCompositionDocument(opened);
    reopen();
    const model::CompositionDocument read = store().compositionDocument(*id, nullptr);
    EXPECT_TRUE(read.composition.composedElements[0].renderingModel->isEqual(*segmentedMotion(500)));
    EXPECT_TRUE(read.composition.composedElements[1].renderingModel->isEqual(*keyframeMotion(700)));
}


// A mask as the mask tool commits it: a saved buffer file of one grey level under a fresh name.
std::shared_ptr<model::MaskLoadable> committedMask(const QUuid& layerId, int level)
{
    model::MaskToolMaskBuffer curr(QStringLiteral("CURR"), QSizeF(8, 4), false);
    curr.draw([level](QPainter& painter) { painter.fillRect(QRect(0, 0, 8, 4), QColor(level, level, level)); });
    EXPECT_TRUE(curr.save());
    return model::MaskLoadable::create(*curr.url(), layerId, curr.size());
}

int maskLevel(const QString& path)
{
    const QImage image(path);
    return image.isNull() ? -1 : qGray(image.pixel(0, 0));
}

int maskLevel(const model::CompositionDocument& document)
{
    const auto& mask = document.composition.composedElements.front().maskLoadable;
    return mask ? maskLevel(mask->url().toLocalFile()) : -1;
}

// The editor keeps the documents it can go back to; each shows the mask it had, and saving the one gone back to
// stores that mask, so the reopened project shows it too.
TEST_F(ProjectRoundTrip, GoingBackOverMaskCommitsStoresAndReopensTheMaskGoneBackTo)
{
    const model::ComposedElement layer = imageLayer(0);
    const QString storedFile
        = common::maskImageURL(layer.id.toString(QUuid::WithoutBraces).toUpper(), true)->toLocalFile();
    QImage opening(8, 4, QImage::Format_Grayscale8);
    opening.fill(10);
    ASSERT_TRUE(opening.save(storedFile, "PNG"));
    model::CompositionDocument document = documentOf(compositionOf({ layer }));
    persistent_store::RecordCreationInputs inputs = inputsFor(document.composition);
    inputs.maskedComposedElementIds = { layer.id };
    store().insertCompositionDocument(document, inputs, store().mainStoreIdentifier());
    const auto id = storedCopyOf(document.persistentStoreId());
    reopen();

    // Opened with the stored mask, then two commits of the mask tool (A, then B), each saved.
    const std::vector<int> levels { 10, 30, 60 };
    std::vector<model::CompositionDocument> history { store().compositionDocument(*id, nullptr) };
    ASSERT_EQ(maskLevel(history.back()), levels[0]);
    for (std::size_t step = 1; step < levels.size(); ++step) {
        model::CompositionDocument edited = history.back();
        edited.composition.composedElements.front().maskLoadable = committedMask(layer.id, levels[step]);
        store().updateCompositionDocument(edited);
        history.push_back(edited);
        EXPECT_EQ(maskLevel(storedFile), levels[step]);
    }

    // Undo, step by step: each document still shows its mask, and is what the store then holds and reopens.
    for (std::size_t step = levels.size() - 1; step-- > 0;) {
        const model::CompositionDocument& back = history[step];
        const int level = levels[step];
        EXPECT_EQ(maskLevel(back), level) << step;
        store().updateCompositionDocument(back);
        EXPECT_EQ(maskLevel(storedFile), level) << step;
        reopen();
        EXPECT_EQ(maskLevel(store().compositionDocument(*id, nullptr)), level) << step;
    }
    const QStringList staged
        = QDir(QFileInfo(storedFile).path()).entryList({ QFileInfo(storedFile).fileName() + QStringLiteral(".*") });
    EXPECT_TRUE(staged.isEmpty()) << staged.join(u' ').toStdString();
    QFile::remove(storedFile);
}

} // namespace
} // namespace persistent_store_test
