#include "FakeDispatch.hpp"

#include <Worker/DocumentEdits.hpp>
#include <Worker/ProjectDocuments.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <gtest/gtest.h>

namespace {

using model::ComposedElement;
using model::CompositionDocument;

ComposedElement segmentedLayer(std::int64_t start, std::int64_t duration, std::int64_t row)
{
    worker_test::LayerSpec spec;
    spec.startTick = start;
    spec.duration = duration;
    spec.layerIndex = row;
    spec.motion = std::make_shared<const rendering_model::SegmentedRenderingModel>(duration, QTransform(), QPointF());
    spec.worker = std::make_shared<worker_test::RecordingWorker>("w");
    return worker_test::makeLayer(spec);
}

CompositionDocument documentWith(std::vector<ComposedElement> layers, std::optional<ComposedElement> selected,
    std::int64_t playhead)
{
    CompositionDocument document = worker::newProject(project_settings::ProjectSettings(model::AspectRatio::ar1x1,
        model::CameraDevice::wideAngleCamera, model::CameraPosition::front, model::CaptureType::image,
        model::Orientation::portrait, model::OutputResolution::highest, std::nullopt));
    document.composition = worker_test::makeComposition(std::move(layers));
    document.selectedComposedElement = std::move(selected);
    document.selectedLayerIndex = 1;
    document.playheadTick = playhead;
    return document;
}

TEST(ProjectDocuments, NewProjectTakesTheSettingsAndStartsEmpty)
{
    const project_settings::ProjectSettings settings(model::AspectRatio::ar1x1, model::CameraDevice::wideAngleCamera,
        model::CameraPosition::front, model::CaptureType::image, model::Orientation::portrait,
        model::OutputResolution::highest, std::nullopt);
    const CompositionDocument project = worker::newProject(settings);
    EXPECT_EQ(project.aspectRatio, model::AspectRatio::ar1x1);
    EXPECT_EQ(project.cameraPosition, model::CameraPosition::front);
    EXPECT_EQ(project.captureType, model::CaptureType::image);
    EXPECT_EQ(project.orientation, model::Orientation::portrait);
    EXPECT_EQ(project.gifFrameRate, model::GifFrameRate::cs8);
    EXPECT_EQ(project.maxLayerCount, 3);
    EXPECT_EQ(project.viewScale, 1);
    EXPECT_EQ(project.viewCenter, QPointF());
    EXPECT_EQ(project.playheadTick, 0);
    EXPECT_EQ(project.selectedLayerIndex, 0);
    EXPECT_FALSE(project.selectedComposedElement);
    EXPECT_FALSE(project.title || project.tags || project.filename || project.imageFormat || project.videoFileFormat);
    EXPECT_FALSE(project.isLocked || project.isTutorial);
    EXPECT_TRUE(project.composition.composedElements.empty());
    // A square canvas centred on the origin, 1024 on its longer side.
    EXPECT_EQ(project.composition.canvasFrame, QRectF(-512, -512, 1024, 1024));
}

TEST(ProjectDocuments, SplittingTheSelectionAtThePlayhead)
{
    worker_test::FakeDispatch dispatch;
    worker::MainQueueSplitElementStore store([](const ComposedElement& layer) { return layer.element; });
    const ComposedElement a = segmentedLayer(100, 50, 0);
    const ComposedElement b = segmentedLayer(0, 300, 1);
    struct Case {
        std::int64_t playhead;
        bool splits;
    };
    for (const Case c : { Case { 100, false }, Case { 150, false }, Case { 101, true }, Case { 149, true } }) {
        const auto split = worker::splittingSelectedComposedElement(documentWith({ a, b }, a, c.playhead), dispatch, store);
        ASSERT_EQ(split.has_value(), c.splits) << c.playhead;
        if (!split) {
            continue;
        }
        const auto& layers = split->composition.composedElements;
        ASSERT_EQ(layers.size(), 3U);
        EXPECT_EQ(layers[0].id, a.id);
        EXPECT_EQ(layers[0].endTick(), c.playhead);
        EXPECT_EQ(layers[1].startTick, c.playhead);
        EXPECT_EQ(layers[1].endTick(), 150);
        EXPECT_EQ(layers[2].id, b.id);
        ASSERT_TRUE(split->selectedComposedElement);
        EXPECT_EQ(split->selectedComposedElement->id, layers[1].id);
        EXPECT_EQ(split->selectedLayerIndex, 1);
    }
    EXPECT_FALSE(worker::splittingSelectedComposedElement(documentWith({ a, b }, std::nullopt, 120), dispatch, store));
}

TEST(ProjectDocuments, ResettingTheSelectionUsesTheProjectCanvas)
{
    const ComposedElement a = segmentedLayer(0, 60, 0);
    const auto reset = worker::resettingSelectedRenderingModel(documentWith({ a }, a, 0));
    ASSERT_TRUE(reset);
    ASSERT_TRUE(reset->selectedComposedElement);
    // The 16 × 9 picture fills the 1024 × 576 canvas of the test composition.
    const auto& model
        = dynamic_cast<const rendering_model::SegmentedRenderingModel&>(*reset->selectedComposedElement->renderingModel);
    EXPECT_DOUBLE_EQ(model.nodes().front()->scale().x(), 64);
    EXPECT_EQ(reset->composition.composedElements.front().renderingModel, reset->selectedComposedElement->renderingModel);
    EXPECT_EQ(reset->selectedLayerIndex, 1);
    EXPECT_FALSE(worker::resettingSelectedRenderingModel(documentWith({ a }, std::nullopt, 0)));
}

TEST(ProjectDocuments, DuplicatingAProjectRenewsIdsAndSelectsTheCopyByPosition)
{
    worker_test::FakeDispatch dispatch;
    const ComposedElement a = segmentedLayer(0, 60, 0);
    const ComposedElement b = segmentedLayer(0, 60, 1);
    CompositionDocument document = documentWith({ a, b }, b, 30);
    document.title = QStringLiteral("Holiday");
    document.tags = QStringLiteral("sea");
    document.viewScale = 2;

    model::IdMap ids;
    const CompositionDocument copy = worker::duplicating(document, ids, dispatch);
    EXPECT_NE(copy.persistentStoreId(), document.persistentStoreId());
    EXPECT_NE(copy.composition.id(), document.composition.id());
    EXPECT_EQ(ids.at(document.composition.id()), copy.composition.id());
    ASSERT_TRUE(copy.selectedComposedElement);
    EXPECT_EQ(copy.selectedComposedElement->id, ids.at(b.id));
    EXPECT_EQ(copy.title, document.title);
    EXPECT_EQ(copy.tags, document.tags);
    EXPECT_EQ(copy.viewScale, 2);
    EXPECT_EQ(copy.playheadTick, 30);
    EXPECT_EQ(copy.selectedLayerIndex, 1);
    EXPECT_EQ(copy.captureType, document.captureType);
}

TEST(ProjectDocuments, GalleryRecordsNewAndCopied)
{
    const model::GalleryDocument fresh = worker::newGalleryDocument();
    EXPECT_FALSE(fresh.title || fresh.tags || fresh.thumbnailData);
    EXPECT_FALSE(fresh.isTutorial);
    EXPECT_TRUE(fresh.lastEditedDate.isValid());

    model::GalleryDocument tutorial(QUuid::createUuid(), true, QDateTime(QDate(2020, 1, 1), QTime(0, 0)),
        QStringLiteral("t"), QByteArray("png"), QStringLiteral("Title"));
    const model::GalleryDocument copy = worker::duplicating(tutorial);
    EXPECT_NE(copy.id(), tutorial.id());
    EXPECT_NE(copy.persistentStoreId(), tutorial.persistentStoreId());
    EXPECT_GT(copy.lastEditedDate, tutorial.lastEditedDate);
    EXPECT_EQ(std::tie(copy.isTutorial, copy.tags, copy.title, copy.thumbnailData),
        std::tie(tutorial.isTutorial, tutorial.tags, tutorial.title, tutorial.thumbnailData));
}

} // namespace
