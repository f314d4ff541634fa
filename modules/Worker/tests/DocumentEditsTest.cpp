#include "FakeWorkers.hpp"

#include <Worker/DocumentEdits.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

namespace {

using model::ComposedElement;
using model::CompositionDocument;

// name, row, start, end
using Placement = std::tuple<std::string, std::int64_t, std::int64_t, std::int64_t>;

class DocumentEditsTest : public ::testing::Test {
protected:
    ComposedElement layer(const std::string& name, std::int64_t start, std::int64_t end, std::int64_t row)
    {
        worker_test::LayerSpec spec;
        spec.startTick = start;
        spec.duration = end - start;
        spec.layerIndex = row;
        spec.motion = std::make_shared<const rendering_model::SegmentedRenderingModel>(end - start, QTransform(), QPointF());
        ComposedElement made = worker_test::makeLayer(spec);
        names[made.id] = name;
        return made;
    }

    static CompositionDocument document(std::vector<ComposedElement> layers, std::optional<ComposedElement> selected,
        std::int64_t selectedRow, std::int64_t playhead)
    {
        return CompositionDocument(worker_test::makeComposition(std::move(layers)), std::nullopt,
            model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video, std::nullopt,
            model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 3, model::Orientation::landscape,
            model::OutputResolution::highest, playhead, std::move(selected), selectedRow, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, QPointF(), 1);
    }

    std::vector<Placement> placements(const CompositionDocument& doc)
    {
        std::vector<Placement> read;
        for (const ComposedElement& l : doc.composition.composedElements) {
            read.emplace_back(names.at(l.id), l.layerIndex, l.startTick, l.endTick());
        }
        return read;
    }
    std::optional<std::string> selectedName(const CompositionDocument& doc)
    {
        if (!doc.selectedComposedElement) {
            return std::nullopt;
        }
        return names.at(doc.selectedComposedElement->id);
    }

    std::map<QUuid, std::string> names;
};

TEST_F(DocumentEditsTest, AddingSelectsThePlacedRowWhileInsertingKeepsTheSelectedRow)
{
    const ComposedElement a = layer("A", 0, 100, 0);
    const CompositionDocument doc = document({ a, layer("B", 0, 100, 1) }, a, 5, 0);

    const auto added = worker::addingComposedElement(doc, layer("N", 50, 150, 0));
    EXPECT_EQ(added.layer.layerIndex, 2);
    EXPECT_EQ(added.document.selectedLayerIndex, 2);
    EXPECT_EQ(selectedName(added.document), "N");
    EXPECT_EQ(added.document.persistentStoreId(), doc.persistentStoreId());

    const CompositionDocument inRow1 = worker::selectingLayerIndex(doc, 1);
    const auto inserted = worker::insertingComposedElement(inRow1, layer("M", 50, 80, 0));
    EXPECT_EQ(inserted.document.selectedLayerIndex, 1);
    EXPECT_EQ(selectedName(inserted.document), "M");
    EXPECT_EQ(placements(inserted.document),
        (std::vector<Placement> { { "A", 0, 0, 100 }, { "B", 1, 0, 50 }, { "M", 1, 50, 80 } }));
}

TEST_F(DocumentEditsTest, DeletingClosesTheRowGapAndSelectsAtThePlayhead)
{
    struct Case {
        const char* what;
        std::int64_t playhead;
        std::vector<Placement> expected;
        std::optional<std::string> selected;
        std::int64_t selectedRow;
    };
    const std::vector<Case> cases {
        { "layer at the playhead", 50, { { "A", 0, 0, 100 }, { "C", 1, 300, 400 } }, "A", 0 },
        { "nearest layer", 350, { { "A", 0, 0, 100 }, { "C", 1, 300, 400 } }, "C", 1 },
    };
    for (const Case& c : cases) {
        names.clear();
        const ComposedElement b = layer("B", 0, 100, 1);
        const CompositionDocument doc = document({ layer("A", 0, 100, 0), b, layer("C", 300, 400, 2) }, b, 1, c.playhead);
        const auto deleted = worker::deletingSelectedComposedElement(doc);
        ASSERT_TRUE(deleted.has_value()) << c.what;
        EXPECT_EQ(placements(*deleted), c.expected) << c.what;
        EXPECT_EQ(selectedName(*deleted), c.selected) << c.what;
        EXPECT_EQ(deleted->selectedLayerIndex, c.selectedRow) << c.what;
    }

    const ComposedElement only = layer("only", 0, 100, 0);
    const auto emptied = worker::deletingSelectedComposedElement(document({ only }, only, 0, 10));
    ASSERT_TRUE(emptied.has_value());
    EXPECT_TRUE(emptied->composition.composedElements.empty());
    EXPECT_FALSE(emptied->selectedComposedElement.has_value());
    EXPECT_EQ(emptied->selectedLayerIndex, 0);
}

TEST_F(DocumentEditsTest, RemovingKeepsRowsAndSelectedRowAndClearsTheSelection)
{
    const ComposedElement b = layer("B", 0, 100, 1);
    const auto removed = worker::removingSelectedComposedElement(
        document({ layer("A", 0, 100, 0), b, layer("C", 0, 100, 2) }, b, 1, 0));
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(placements(*removed), (std::vector<Placement> { { "A", 0, 0, 100 }, { "C", 2, 0, 100 } }));
    EXPECT_FALSE(removed->selectedComposedElement.has_value());
    EXPECT_EQ(removed->selectedLayerIndex, 1);
}

TEST_F(DocumentEditsTest, SelectionEditsNeedASelectionThatIsInTheProject)
{
    const ComposedElement a = layer("A", 0, 100, 0);
    const ComposedElement stranger = layer("S", 0, 100, 0);
    for (const auto& selected : { std::optional<ComposedElement>(), std::optional<ComposedElement>(stranger) }) {
        const CompositionDocument doc = document({ a }, selected, 0, 50);
        EXPECT_FALSE(worker::deletingSelectedComposedElement(doc).has_value());
        EXPECT_FALSE(worker::removingSelectedComposedElement(doc).has_value());
        if (!selected) {
            EXPECT_FALSE(worker::replacingSelectedComposedElement(doc, a).has_value());
            EXPECT_FALSE(worker::settingSelectedAudioLevel(doc, 0.5F).has_value());
            EXPECT_FALSE(worker::trimmingSelectedComposedElement(doc).has_value());
            EXPECT_FALSE(worker::settingSelectedStartTick(doc, 10, {}).has_value());
            EXPECT_FALSE(worker::settingSelectedStartTickAndLayerIndex(doc, 10, 1, true).has_value());
            EXPECT_FALSE(worker::settingSelectedTiming(doc, 0, 0, 0, { 0, 100 }).has_value());
        }
    }
}

TEST_F(DocumentEditsTest, ReplacingPutsTheEditInTheSelectionsPlaceWhateverItsId)
{
    const ComposedElement b = layer("B", 0, 100, 1);
    const CompositionDocument doc = document({ layer("A", 0, 100, 0), b, layer("C", 0, 100, 2) }, b, 1, 0);
    ComposedElement moved = b;
    moved.startTick = 10;
    struct Case {
        const char* name;
        ComposedElement edited;
    };
    const Case cases[] = { { "the same layer edited", moved }, { "a layer of its own", layer("N", 0, 100, 1) } };
    for (const Case& each : cases) {
        const auto replaced = worker::replacingSelectedComposedElement(doc, each.edited);
        ASSERT_TRUE(replaced.has_value()) << each.name;
        const Placement edited { names.at(each.edited.id), 1, each.edited.startTick, each.edited.endTick() };
        EXPECT_EQ(placements(*replaced), (std::vector<Placement> { { "A", 0, 0, 100 }, edited, { "C", 2, 0, 100 } }))
            << each.name;
        EXPECT_EQ(replaced->selectedComposedElement, each.edited) << each.name;
        EXPECT_EQ(replaced->selectedLayerIndex, 1) << each.name;
    }
}

TEST_F(DocumentEditsTest, TrimmingAtThePlayheadOnlyInsideTheSelection)
{
    struct Case {
        std::int64_t playhead;
        std::optional<std::int64_t> end;
    };
    for (const Case& c : { Case { 100, std::nullopt }, Case { 101, 101 }, Case { 150, 150 }, Case { 199, 199 },
             Case { 200, std::nullopt }, Case { 20, std::nullopt } }) {
        const ComposedElement a = layer("A", 100, 200, 0);
        const auto trimmed = worker::trimmingSelectedComposedElement(document({ a }, a, 3, c.playhead));
        ASSERT_EQ(trimmed.has_value(), c.end.has_value()) << c.playhead;
        if (trimmed) {
            EXPECT_EQ(trimmed->selectedComposedElement->endTick(), *c.end);
            EXPECT_EQ(trimmed->composition.composedElements.front().endTick(), *c.end);
            EXPECT_EQ(trimmed->composition.duration, static_cast<double>(*c.end));
            EXPECT_EQ(trimmed->selectedLayerIndex, 3);
        }
    }
}

TEST_F(DocumentEditsTest, MovingTheSelectionMovesThePlayheadOnlyBetweenRows)
{
    const ComposedElement a = layer("A", 0, 100, 0);
    const ComposedElement m = layer("M", 200, 300, 1);
    const CompositionDocument doc = document({ a, m }, m, 1, 250);

    const auto inTime = worker::settingSelectedStartTick(doc, 400, {});
    ASSERT_TRUE(inTime.has_value());
    EXPECT_EQ(inTime->playheadTick, 250);
    EXPECT_EQ(inTime->selectedComposedElement->startTick, 400);

    const auto toRow = worker::settingSelectedStartTickAndLayerIndex(doc, 150, 2, true);
    ASSERT_TRUE(toRow.has_value());
    EXPECT_EQ(toRow->playheadTick, 150);
    EXPECT_EQ(toRow->selectedLayerIndex, 2);
    EXPECT_EQ(selectedName(*toRow), "M");
    EXPECT_FALSE(worker::settingSelectedStartTick(doc, 200, {}).has_value());
}

TEST_F(DocumentEditsTest, SelectingRowsAndLayers)
{
    const ComposedElement a = layer("A", 0, 100, 0);
    const ComposedElement b = layer("B", 0, 100, 1);
    const ComposedElement late = layer("late", 500, 600, 2);
    const CompositionDocument doc = document({ a, b, late }, a, 0, 50);

    struct Case {
        std::int64_t row;
        std::optional<std::string> selected;
    };
    for (const Case& c : { Case { 1, "B" }, Case { 2, std::nullopt }, Case { 7, std::nullopt } }) {
        const CompositionDocument selected = worker::selectingLayerIndex(doc, c.row);
        EXPECT_EQ(selectedName(selected), c.selected) << c.row;
        EXPECT_EQ(selected.selectedLayerIndex, c.row);
    }
    EXPECT_EQ(worker::selectingLayerIndex(doc, 0), doc);

    const CompositionDocument byId = worker::selectingComposedElement(doc, late.id);
    EXPECT_EQ(selectedName(byId), "late");
    EXPECT_EQ(byId.selectedLayerIndex, 2);
    EXPECT_EQ(worker::selectingComposedElement(doc, QUuid::createUuid()), doc);
}

TEST_F(DocumentEditsTest, CanvasAndCompactingKeepTheSelectedLayer)
{
    const ComposedElement b = layer("B", 0, 100, 3);
    const CompositionDocument doc = document({ layer("A", 0, 100, 1), b }, b, 3, 0);

    const CompositionDocument framed = worker::settingCanvasFrame(doc, QRectF(-100, -50, 200, 100));
    EXPECT_EQ(framed.composition.canvasFrame, QRectF(-100, -50, 200, 100));
    EXPECT_EQ(selectedName(framed), "B");
    EXPECT_EQ(placements(framed), placements(doc));

    const CompositionDocument compacted = worker::compactingLayerIndexes(doc);
    EXPECT_EQ(placements(compacted), (std::vector<Placement> { { "A", 0, 0, 100 }, { "B", 1, 0, 100 } }));
    EXPECT_EQ(selectedName(compacted), "B");
    EXPECT_EQ(compacted.selectedLayerIndex, 1);
    EXPECT_EQ(worker::compactingLayerIndexes(compacted), compacted);
}

TEST_F(DocumentEditsTest, SettingLayersSelectsTheRowsLayerAtThePlayhead)
{
    const CompositionDocument doc = document({}, std::nullopt, 0, 60);
    const CompositionDocument set
        = worker::settingComposedElements(doc, 5, { layer("A", 0, 100, 0), layer("B", 50, 100, 1) }, 1);
    EXPECT_EQ(set.maxLayerCount, 5);
    EXPECT_EQ(set.selectedLayerIndex, 1);
    EXPECT_EQ(selectedName(set), "B");
    EXPECT_EQ(set.composition.duration, 100);
}

TEST_F(DocumentEditsTest, TimingMovesNodesStartTrimAndPlayhead)
{
    const ComposedElement a = layer("A", 0, 100, 0);
    const CompositionDocument doc = document({ a }, a, 0, 0);
    const auto timed = worker::settingSelectedTiming(doc, 30, 20, 5, { 0, 160 });
    ASSERT_TRUE(timed.has_value());
    EXPECT_EQ(timed->playheadTick, 30);
    EXPECT_EQ(timed->selectedComposedElement->startTick, 20);
    EXPECT_EQ(timed->selectedComposedElement->trimTick, 5);
    EXPECT_EQ(timed->selectedComposedElement->endTick(), 180);
    EXPECT_EQ(timed->composition.duration, 180);
    EXPECT_FALSE(worker::settingSelectedTiming(doc, 30, 20, 5, { 0, 50, 160 }).has_value());
}

TEST(DocumentTransparency, OutputKeepsAlphaOnlyForAlphaMoviesAndLosslessImages)
{
    struct Case {
        model::CaptureType capture;
        std::optional<model::VideoFileFormat> video;
        std::optional<model::ImageFormat> image;
        bool transparent;
    };
    using model::CaptureType;
    using model::ImageFormat;
    using model::VideoFileFormat;
    const std::vector<Case> cases {
        { CaptureType::gif, VideoFileFormat::hevcWithAlpha, ImageFormat::png, false },
        { CaptureType::video, VideoFileFormat::mov, std::nullopt, false },
        { CaptureType::video, VideoFileFormat::mp4, std::nullopt, false },
        { CaptureType::video, VideoFileFormat::hevc, std::nullopt, false },
        { CaptureType::video, VideoFileFormat::hevcWithAlpha, std::nullopt, true },
        { CaptureType::video, std::nullopt, std::nullopt, true }, // the default below
        { CaptureType::image, std::nullopt, ImageFormat::png, true },
        { CaptureType::image, std::nullopt, ImageFormat::heic, true },
        { CaptureType::image, std::nullopt, ImageFormat::jpeg, false },
        { CaptureType::image, std::nullopt, std::nullopt, false }, // the default below
    };
    for (const Case& c : cases) {
        CompositionDocument doc(worker_test::makeComposition({}), std::nullopt, model::CameraDevice::wideAngleCamera,
            model::CameraPosition::back, c.capture, std::nullopt, model::GifFrameRate::cs8, c.image, std::nullopt, false,
            false, 3, model::Orientation::landscape, model::OutputResolution::highest, 0, std::nullopt, 0, std::nullopt,
            std::nullopt, std::nullopt, c.video, QPointF(), 1);
        EXPECT_EQ(worker::hasTransparentOutput(doc, VideoFileFormat::hevcWithAlpha, ImageFormat::jpeg), c.transparent)
            << static_cast<int>(c.capture);
    }
    const CompositionDocument titled = worker::setting(
        CompositionDocument(worker_test::makeComposition({}), std::nullopt, model::CameraDevice::wideAngleCamera,
            model::CameraPosition::back, CaptureType::video, std::nullopt, model::GifFrameRate::cs8, std::nullopt,
            std::nullopt, false, false, 3, model::Orientation::landscape, model::OutputResolution::highest, 0,
            std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, QPointF(), 1),
        &CompositionDocument::title, std::optional<QString>("Beach"));
    EXPECT_EQ(titled.title, QString("Beach"));
}

} // namespace
