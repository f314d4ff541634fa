#include "ProjectValues.hpp"
#include "StoreSandbox.hpp"

#include <PersistentStore/CompositionDocumentRecords.hpp>

#include <Model/ComposedElement.hpp>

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

} // namespace
} // namespace persistent_store_test
