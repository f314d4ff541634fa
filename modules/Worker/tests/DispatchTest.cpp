#include "FakeWorkers.hpp"

#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/CompositionWorker.hpp>
#include <Worker/DrawingSequenceWorker.hpp>
#include <Worker/ImageElementWorker.hpp>
#include <Worker/LayerSplit.hpp>
#include <Worker/StoredSources.hpp>
#include <Worker/WorkerErrors.hpp>

#include <Model/DrawingSequence.hpp>
#include <Model/ImageElement.hpp>
#include <Model/PDFElement.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <gtest/gtest.h>

namespace {

using namespace worker;
using namespace worker_test;

model::Drawing drawing(QUuid id)
{
    return model::Drawing(id, QRectF(0, 0, 10, 10), std::nullopt, 1);
}

model::DrawingSequence sequence(std::vector<model::Drawing> drawings)
{
    return model::DrawingSequence(
        QUuid::createUuid(), std::move(drawings), 12, std::nullopt, platform::geometry::Offset {});
}

TEST(DispatchTest, EveryWorkerButTheCompositionsGetsAFreshIdentity)
{
    const WorkerDispatch dispatch;
    const model::ImageElement image(QUuid::createUuid(), QRectF(0, 0, 4, 4));
    const auto first = dispatch.makeWorker(image);
    const auto second = dispatch.makeWorker(image);
    ASSERT_NE(std::dynamic_pointer_cast<ImageElementWorker>(first), nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first->id(), second->id());
    EXPECT_NE(first->id(), image.id());
    const auto& loadable = dynamic_cast<model::Loadable&>(*first);
    EXPECT_EQ(loadable.loadStatus(), model::LoadStatus::notLoaded);
    EXPECT_FALSE(loadable.flag());

    const auto composition = makeComposition({});
    const auto compositionWorker = std::dynamic_pointer_cast<CompositionWorker>(dispatch.makeWorker(composition));
    ASSERT_NE(compositionWorker, nullptr);
    EXPECT_EQ(compositionWorker->id(), composition.id());
    EXPECT_EQ(compositionWorker->composition(), composition);
}

TEST(DispatchTest, KindsWithoutAFactoryAreRefusedAndGivenFactoriesAreUsed)
{
    const model::ComposableElementWrapper pdf
        = model::PDFElement(QUuid::createUuid(), QRectF(0, 0, 10, 10), 1, std::nullopt);
    EXPECT_THROW((void)WorkerDispatch().makeWorker(pdf), ElementKindDispatchException);

    auto made = std::make_shared<RecordingWorker>("pdf");
    const WorkerDispatch dispatch({},
        { { model::ComposableElementWrapper::Kind::pdfElement,
            [made](const model::ComposableElementWrapper&) { return made; } } });
    EXPECT_EQ(dispatch.makeWorker(pdf), made);
}

// Drawing geometry that is never asked for: the tests only make workers.
class UnreadDrawings final : public StoredDrawingSource {
public:
    core_data_model::DrawingRenderingData drawingRenderingData(const model::PersistentStoreId&) override
    {
        throw std::logic_error("not read");
    }
    std::int32_t drawingVersion(const model::PersistentStoreId&) override { throw std::logic_error("not read"); }
};

TEST(DispatchTest, DrawingSequencesGetWorkersFromTheInstalledDrawingSourceAndSplitWithoutOne)
{
    const model::ComposableElementWrapper drawings
        = sequence({ drawing(QUuid::createUuid()), drawing(QUuid::createUuid()) });
    const auto layer = makeLayer(
        { .worker = std::make_shared<RecordingWorker>("w"),
            .motion = std::make_shared<const rendering_model::SegmentedRenderingModel>(120, QTransform(), QPointF()) },
        drawings);
    MainQueueSplitElementStore store([](const model::ComposedElement& split) {
        model::IdMap ids;
        return model::ComposableElementWrapper(split.element.drawingSequence()->duplicate(ids));
    });
    // Nothing installed: no worker, and a split gives none instead of failing.
    EXPECT_THROW((void)WorkerDispatch().makeWorker(drawings), ElementKindDispatchException);
    EXPECT_FALSE(splitting(layer, 60, WorkerDispatch(), store).has_value());

    installStoredSources({ .drawings = std::make_shared<UnreadDrawings>() });
    const auto worker = std::dynamic_pointer_cast<DrawingSequenceWorker>(WorkerDispatch().makeWorker(drawings));
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->loadables().size(), 2U);
    const auto pieces = splitting(layer, 60, WorkerDispatch(), store);
    installStoredSources({});
    ASSERT_TRUE(pieces.has_value());
    EXPECT_NE(std::dynamic_pointer_cast<DrawingSequenceWorker>(pieces->second.worker), nullptr);
    EXPECT_NE(pieces->second.element.drawingSequence()->id(), drawings.drawingSequence()->id());
}

TEST(DispatchTest, DrawingsAreCollectedDepthFirstAndTheFirstOfAnIdWins)
{
    const QUuid shared = QUuid::createUuid();
    const QUuid deep = QUuid::createUuid();
    auto worker = std::make_shared<RecordingWorker>("w");
    auto firstShared = drawing(shared);
    firstShared.bounds = QRectF(0, 0, 1, 1);
    const auto deepSequence = makeLayer({ .worker = worker }, sequence({ drawing(deep), drawing(shared) }));
    const auto threeDeep = makeComposition({ makeLayer({ .worker = worker },
        makeComposition({ makeLayer({ .worker = worker }, makeComposition({ deepSequence })) })) });
    const auto top = makeComposition({ makeLayer({ .worker = worker }, sequence({ firstShared })),
        makeLayer({ .worker = worker }), makeLayer({ .worker = worker }, threeDeep) });

    std::vector<model::Drawing> drawings;
    appendDrawings(top, drawings);
    ASSERT_EQ(drawings.size(), 3U);
    EXPECT_EQ(drawings[1].id, deep);

    const auto byId = drawingsByID(top);
    EXPECT_EQ(byId.size(), 2U);
    EXPECT_EQ(byId.at(shared).bounds, QRectF(0, 0, 1, 1));

    EXPECT_TRUE(drawingsByID(makeComposition({ makeLayer({ .worker = worker }) })).empty());
    EXPECT_TRUE(drawingsByID(makeComposition({})).empty());
}

} // namespace
