#include "FakeDispatch.hpp"
#include "ProjectValues.hpp"
#include "StoreSandbox.hpp"

#include <Worker/DocumentEdits.hpp>
#include <Worker/LayerSplit.hpp>
#include <Worker/ProjectDocuments.hpp>

#include <PersistentStore/StoredElementCopies.hpp>

#include <CoreDataModel/ManagedComposableElement.hpp>
#include <CoreDataModel/ManagedDrawing.hpp>

#include <Model/DrawingElementWrapper.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using core_data_model::ManagedDrawing;
using core_data_model::ManagedDrawingSequence;
using core_data_model::ManagedTextElement;
using model::ComposedElement;
using model::CompositionDocument;
using persistent_store::PersistentStore;

// Each drawing's stored data names the drawing, so a copy shows which drawing its data came from.
persistent_store::DrawingStoreDataProvider dataNamingEachDrawing()
{
    return [](const model::Drawing& drawing) {
        const QByteArray name = drawing.id.toByteArray();
        core_data_model::DrawingGraphicsData graphics { drawing.version, name, std::nullopt };
        core_data_model::DrawingRenderingData rendering { common::RenderingIndexType::uint16, std::nullopt, name };
        return std::pair { graphics, rendering };
    };
}

model::DrawingSequence twoDrawings()
{
    const std::vector<model::DrawingElementWrapper> none;
    return model::DrawingSequence(QUuid::createUuid(),
        { model::Drawing(QUuid::createUuid(), { 0, 0, 10, 10 }, none, 1),
            model::Drawing(QUuid::createUuid(), { 5, 5, 20, 20 }, none, 3) },
        12, std::nullopt, { 0, 0 });
}

struct RecordCounts {
    std::size_t texts, sequences, drawings;
    friend bool operator==(const RecordCounts&, const RecordCounts&) = default;
};

std::ostream& operator<<(std::ostream& out, const RecordCounts& counts)
{
    return out << counts.texts << " texts, " << counts.sequences << " sequences, " << counts.drawings << " drawings";
}

// A layer over ticks 0…90 whose quad is given, so that sharing it with a split piece needs no GPU.
ComposedElement layerWithoutGpu(model::ComposableElementWrapper element)
{
    ComposedElement layer = persistent_store_test::layerOf(std::move(element), 0);
    layer.setQuadBuffers(worker_test::fakeQuad({ 0, 0, 1, 1 }));
    return layer;
}

class SplitStoreTest : public persistent_store_test::StoreSandbox {
protected:
    // A saved gallery project whose one layer (ticks 0…90) holds the element, selected, with the playhead 30 ticks in.
    CompositionDocument storedProject(model::ComposableElementWrapper element)
    {
        const ComposedElement layer = layerWithoutGpu(std::move(element));
        CompositionDocument document
            = persistent_store_test::documentOf(persistent_store_test::compositionOf({ layer }));
        document.selectedComposedElement = layer;
        document.playheadTick = 30;
        persistent_store::RecordCreationInputs inputs = persistent_store_test::inputsFor(document.composition);
        inputs.storeDataProvider = dataNamingEachDrawing();
        // Listed in the gallery, as every project is: the clean-up keeps what a listed project holds.
        store().insertGalleryDocument(worker::newGalleryDocument(), document, inputs, store().mainStoreIdentifier());
        return document;
    }

    RecordCounts counts()
    {
        return { context().count(ManagedTextElement::fetchRequest()),
            context().count(ManagedDrawingSequence::fetchRequest()), context().count(ManagedDrawing::fetchRequest()) };
    }

    bool stored(const QUuid& id)
    {
        return PersistentStore::fetchComposableElement(id.toString(QUuid::WithoutBraces), context()) != nullptr;
    }

    std::optional<CompositionDocument> split(const CompositionDocument& document)
    {
        return worker::splittingSelectedComposedElement(document, dispatch, splitStore);
    }

    worker_test::FakeDispatch dispatch;
    worker::MainQueueSplitElementStore splitStore { [this](const ComposedElement& layer) {
        return persistent_store::storedSplitCopy(store(), layer);
    } };
};

TEST_F(SplitStoreTest, SecondPieceGetsOneStoredCopyThatTheCleanUpRemovesOnceTheSplitIsUndone)
{
    struct Case {
        std::string name;
        model::ComposableElementWrapper element;
        RecordCounts added;
    };
    const std::vector<Case> cases {
        { "text", persistent_store_test::textElementValue(), { 1, 0, 0 } },
        { "drawing sequence", twoDrawings(), { 0, 1, 2 } },
    };
    for (const Case& c : cases) {
        const CompositionDocument project = storedProject(c.element);
        const RecordCounts before = counts();

        const auto splitProject = split(project);
        ASSERT_TRUE(splitProject) << c.name;
        ASSERT_EQ(splitProject->composition.composedElements.size(), 2U) << c.name;
        const model::ComposableElementWrapper& copy = splitProject->selectedComposedElement->element;
        EXPECT_NE(copy.id(), c.element.id()) << c.name;
        EXPECT_EQ(copy.kind(), c.element.kind()) << c.name;
        EXPECT_TRUE(stored(copy.id())) << c.name;
        EXPECT_FALSE(context().hasChanges()) << "the copy is saved: " << c.name;
        EXPECT_EQ(PersistentStore::storeIdentifier(*copy.persistentStoreId()), store().mainStoreIdentifier()) << c.name;
        const RecordCounts added { before.texts + c.added.texts, before.sequences + c.added.sequences,
            before.drawings + c.added.drawings };
        EXPECT_EQ(counts(), added) << c.name;

        // The editor computing the same action again gets the same copy; nothing more is stored.
        const auto again = split(project);
        ASSERT_TRUE(again) << c.name;
        EXPECT_EQ(again->selectedComposedElement->element.id(), copy.id()) << c.name;
        EXPECT_EQ(counts(), added) << c.name;

        // The project as saved never took the split: its copy is an orphan; the original stays.
        ASSERT_TRUE(store().deleteOrphans()) << c.name;
        EXPECT_FALSE(stored(copy.id())) << c.name;
        EXPECT_TRUE(stored(c.element.id())) << c.name;
        EXPECT_EQ(counts(), before) << c.name;
    }
}

TEST_F(SplitStoreTest, CopiedDrawingsCarryTheirSourcesStoredData)
{
    const model::DrawingSequence source = twoDrawings();
    const CompositionDocument project = storedProject(source);
    const auto splitProject = split(project);
    ASSERT_TRUE(splitProject);
    const model::DrawingSequence* copy = splitProject->selectedComposedElement->element.drawingSequence();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->drawings.size(), source.drawings.size());
    for (std::size_t i = 0; i < source.drawings.size(); ++i) {
        const model::Drawing& original = source.drawings[i];
        const model::Drawing& copied = copy->drawings[i];
        EXPECT_NE(copied.id, original.id) << i;
        EXPECT_EQ(copied.bounds, original.bounds) << i;
        EXPECT_EQ(copied.version, original.version) << i;
        const auto [graphics, rendering] = store().drawingData(*copied.persistentStoreId);
        EXPECT_EQ(graphics.shapesData, original.id.toByteArray()) << i;
        EXPECT_EQ(rendering.vertexData, original.id.toByteArray()) << i;
    }
}

TEST_F(SplitStoreTest, SavedSplitKeepsItsCopyThroughTheCleanUp)
{
    const CompositionDocument project = storedProject(persistent_store_test::textElementValue());
    const auto splitProject = split(project);
    ASSERT_TRUE(splitProject);
    store().updateCompositionDocument(*splitProject);
    ASSERT_TRUE(store().deleteOrphans());
    EXPECT_TRUE(stored(splitProject->selectedComposedElement->element.id()));
    EXPECT_TRUE(stored(project.composition.composedElements.front().element.id()));
}

TEST_F(SplitStoreTest, FailedCopyLeavesNothingBehindAndTheSplitDoesNotApply)
{
    // A sequence whose second drawing was never stored: the copy fails after its first drawing went in.
    const CompositionDocument withSequence = storedProject(twoDrawings());
    model::DrawingSequence extended = *withSequence.composition.composedElements.front().element.drawingSequence();
    extended.drawings.emplace_back(
        QUuid::createUuid(), QRectF(0, 0, 4, 4), std::vector<model::DrawingElementWrapper> {}, 1);
    const ComposedElement unstoredDrawing = layerWithoutGpu(extended);
    const ComposedElement unstoredText = layerWithoutGpu(persistent_store_test::textElementValue());

    for (const auto& [name, layer] :
        { std::pair { "drawing never stored", unstoredDrawing }, std::pair { "text never stored", unstoredText } }) {
        CompositionDocument document = withSequence;
        document.composition = persistent_store_test::compositionOf({ layer });
        document.selectedComposedElement = layer;
        const RecordCounts before = counts();

        EXPECT_FALSE(split(document)) << name;
        EXPECT_FALSE(context().hasChanges()) << name;
        EXPECT_EQ(counts(), before) << name;
    }
}

} // namespace
