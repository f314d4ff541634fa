#include "FakeDispatch.hpp"

#include <Worker/CompositionElement.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <gtest/gtest.h>

namespace {

using model::ComposedElement;
using rendering_model::SegmentedRenderingModel;
using rendering_model::SegmentedRenderingModelNode;

// An image of (−50, −50, 100, 100) moving right by one unit per tick for 60 ticks.
ComposedElement movingImage(std::int64_t startTick)
{
    worker_test::LayerSpec spec;
    spec.startTick = startTick;
    spec.motion = std::make_shared<const SegmentedRenderingModel>(QPointF(), false,
        std::vector { SegmentedRenderingModelNode::make(0, QPointF(0, 0), 0, QPointF(1, 1), 1),
            SegmentedRenderingModelNode::make(60, QPointF(60, 0), 0, QPointF(1, 1), 1) });
    spec.worker = std::make_shared<worker_test::RecordingWorker>("w");
    return worker_test::makeLayer(spec, model::ImageElement(QUuid::createUuid(), QRectF(-50, -50, 100, 100)));
}

TEST(CompositionElement, SweptBoundsSeeEveryTickTheLastIncluded)
{
    const model::Composition empty = worker::emptyComposition(QRectF(-512, -384, 1024, 768));
    EXPECT_FALSE(worker::compositionBounds(empty));
    EXPECT_FALSE(worker::compositionBounds(empty, 0));
    EXPECT_EQ(empty.duration, 0);
    EXPECT_TRUE(empty.composedElements.empty());
    EXPECT_NE(empty.id(), worker::emptyComposition(QRectF()).id());

    EXPECT_EQ(worker::compositionBounds(worker_test::makeComposition({ movingImage(0) })), QRectF(-50, -50, 160, 100));

    const model::Composition late = worker_test::makeComposition({ movingImage(30) });
    EXPECT_EQ(late.duration, 90);
    struct Case {
        double tick;
        worker::SweptRect bounds;
    };
    const std::vector<Case> cases {
        { 29, std::nullopt },
        { 30, QRectF(-50, -50, 100, 100) },
        { 60, QRectF(-20, -50, 100, 100) },
        { 90, QRectF(10, -50, 100, 100) },
        { 91, std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(worker::compositionBounds(late, c.tick), c.bounds) << c.tick;
    }
}

TEST(CompositionElement, LayersWithoutATransformContributeNothingAndOpacityZeroStillCounts)
{
    worker_test::LayerSpec hidden;
    hidden.motion = std::make_shared<worker_test::FixedMotion>(60, QTransform(), 0.0F);
    hidden.worker = std::make_shared<worker_test::RecordingWorker>("h");
    worker_test::LayerSpec absent = hidden;
    absent.motion = std::make_shared<worker_test::FixedMotion>(60, QTransform::fromTranslate(500, 500), 1.0F, false);
    const model::Composition composition = worker_test::makeComposition({ worker_test::makeLayer(hidden),
        worker_test::makeLayer(absent, model::ImageElement(QUuid::createUuid(), QRectF(0, 0, 1, 1))) });
    EXPECT_EQ(worker::compositionBounds(composition), QRectF(0, 0, 16, 9));
}

TEST(CompositionElement, NestedCompositionAnswersAtItsLayersContentTick)
{
    const model::Composition inner = worker_test::makeComposition({ movingImage(0) });
    worker_test::LayerSpec spec;
    spec.startTick = 100;
    spec.trimTick = 20;
    spec.duration = 30;
    spec.worker = std::make_shared<worker::CompositionWorker>(inner);
    const model::Composition outer = worker_test::makeComposition({ worker_test::makeLayer(spec, inner) });
    // Outer tick 110: local 10, content 30 of the inner composition.
    EXPECT_EQ(worker::compositionBounds(outer, 110), QRectF(-20, -50, 100, 100));
}

TEST(CompositionElement, DuplicateRenewsCompositionsAndLayersAtEveryLevel)
{
    worker_test::FakeDispatch dispatch;
    const model::Composition inner = worker_test::makeComposition({ movingImage(0) });
    worker_test::LayerSpec spec;
    spec.duration = 60;
    spec.worker = std::make_shared<worker::CompositionWorker>(inner);
    const ComposedElement nestedLayer = worker_test::makeLayer(spec, inner);
    model::Composition outer(QRectF(-10, -10, 20, 20), { nestedLayer, movingImage(10) }, QUuid::createUuid(), QStringLiteral("prop"));

    model::IdMap ids;
    const model::Composition copy = worker::duplicating(outer, ids, dispatch);
    EXPECT_NE(copy.id(), outer.id());
    EXPECT_EQ(ids.at(outer.id()), copy.id());
    EXPECT_EQ(ids.at(inner.id()), copy.composedElements[0].element.id());
    EXPECT_NE(copy.composedElements[0].element.id(), inner.id());
    const model::Composition& innerCopy = *copy.composedElements[0].element.composition();
    EXPECT_EQ(ids.at(inner.composedElements[0].id), innerCopy.composedElements[0].id);
    EXPECT_EQ(ids.at(outer.composedElements[1].id), copy.composedElements[1].id);
    // Image elements keep their ids, recorded to themselves.
    EXPECT_EQ(ids.at(outer.composedElements[1].element.id()), outer.composedElements[1].element.id());
    EXPECT_EQ(copy.canvasFrame, outer.canvasFrame);
    EXPECT_EQ(copy.propGuid, outer.propGuid);
    EXPECT_EQ(copy.duration, outer.duration);
    EXPECT_NE(copy.persistentStoreId(), outer.persistentStoreId());
    // The nested layer's worker is the nested copy's own.
    const auto* nestedWorker = dynamic_cast<const worker::CompositionWorker*>(copy.composedElements[0].worker.get());
    ASSERT_NE(nestedWorker, nullptr);
    EXPECT_EQ(nestedWorker->id(), innerCopy.id());
    // Equal only to itself: a duplicate differs by its ids.
    EXPECT_FALSE(copy == outer);
    model::Composition sameButStoredElsewhere(outer.canvasFrame, outer.composedElements, outer.id(), outer.propGuid);
    EXPECT_TRUE(sameButStoredElsewhere == outer);
}

} // namespace
