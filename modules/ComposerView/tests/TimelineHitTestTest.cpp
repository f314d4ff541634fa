#include "TimelineFixtures.hpp"

#include <ComposerView/TimelineHitTest.hpp>

#include <gtest/gtest.h>

namespace composer_view_test {
namespace {

using composer_view::TimelineGrab;
using composer_view::TimelineTrackOperation;

// A 400 x 137 strip: tick 0 at x 100, 1.2 points per tick. Row 1 (top, y 0-45) holds the selected layer S
// (x 220-364, nodes at 220, 244, 292, 364) and O (x 580-724); row 0 (y 46-91) holds A (x 220-364) and B (from 400).
struct HitScene {
    model::ComposedElement selected = timelineLayer(1, 100, { 0, 20, 60, 120 });
    model::ComposedElement other = timelineLayer(1, 400);
    model::ComposedElement a = timelineLayer(0, 100);
    model::ComposedElement b = timelineLayer(0, 250);
    model::CompositionDocument document = timelineDocument({ selected, a, b, other });
};

TEST(TimelineHitTest, GrabsByDistanceRowAndNode)
{
    const HitScene scene;
    const auto move = [](const model::ComposedElement& layer) {
        return TimelineGrab { layer.id, TimelineTrackOperation::move, -1 };
    };
    const auto trim = [&](std::int64_t node) {
        return TimelineGrab { scene.selected.id, TimelineTrackOperation::trim, node };
    };
    struct Case {
        const char* name;
        QPointF point;
        std::optional<TimelineGrab> grab;
    };
    const std::vector<Case> cases {
        { "other layer at 20", { 200, 60 }, move(scene.a) },
        { "other layer at 20.5", { 199.5, 60 }, std::nullopt },
        { "selected layer at 60", { 160, 20 }, move(scene.selected) },
        { "selected layer at 60.5", { 159.5, 20 }, std::nullopt },
        { "selected layer past its end", { 424, 20 }, move(scene.selected) },
        { "node at 16", { 204, 20 }, trim(0) },
        { "node at 16.5", { 203.5, 20 }, move(scene.selected) },
        { "nodes tie", { 232, 20 }, trim(0) },
        { "nearer node", { 240, 20 }, trim(1) },
        { "node of another layer", { 220, 60 }, move(scene.a) },
        { "layers tie", { 382, 60 }, move(scene.a) },
        { "above the top row", { 292, -20 }, trim(2) },
        { "row edge", { 330, 45 }, move(scene.selected) },
        { "next row", { 330, 45.5 }, move(scene.a) },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(composer_view::timelineGrab(scene.document, false, { 400, 137 }, c.point), c.grab) << c.name;
    }
}

TEST(TimelineHitTest, NothingToGrab)
{
    EXPECT_FALSE(composer_view::timelineGrab(timelineDocument({}), false, { 400, 137 }, { 220, 20 }));
    auto keyframed = timelineLayer(0, 100);
    keyframed.renderingModel = document_test_fixtures::keyframeModel({});
    EXPECT_FALSE(composer_view::timelineGrab(timelineDocument({ keyframed }), false, { 400, 137 }, { 250, 20 }));
}

TEST(TimelineHitTest, SimpleStyleOpensOnlyTheSelectedRowUntilExpanded)
{
    // Three rows, row 1 selected: at 67 its top is 11 and it is 45 high.
    auto document = timelineDocument({ timelineLayer(1, 100), timelineLayer(2, 100) });
    const auto& selected = document.composition.composedElements.front();
    const auto top = document.composition.composedElements.back();
    struct Case {
        double height;
        double y;
        std::optional<QUuid> id;
    };
    const std::vector<Case> cases {
        { 67, 10.9, std::nullopt },
        { 67, 11, selected.id },
        { 67, 55.9, selected.id },
        { 67, 56, std::nullopt },
        { 137, 20, top.id },
        { 137, 60, selected.id },
    };
    for (const auto& c : cases) {
        const auto grab = composer_view::timelineGrab(document, true, { 400, c.height }, { 250, c.y });
        EXPECT_EQ(grab ? std::optional<QUuid>(grab->composedElementId) : std::nullopt, c.id) << c.height << " " << c.y;
    }
}

} // namespace
} // namespace composer_view_test
