#include "TimelineFixtures.hpp"

#include <ComposerView/TimelineBackgroundView.hpp>
#include <ComposerView/TimelineSelectedComposedElementView.hpp>
#include <ComposerView/TimelineState.hpp>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace composer_view_test {
namespace {

using composer_view::selectedComposedElementMarks;
using composer_view::TimelineBackgroundView;

TEST(TimelineBackgroundViewTest, StripesGrowAndCollapseAndOneIsHighlighted)
{
    TimelineBackgroundView background;
    background.resize(400, 137);
    composer_view::TimelineLayout layout;
    layout.rows = { { 0, 45 }, { 46, 45 }, { 92, 45 }, { 138, 45 }, { 184, 45 } };
    background.update(layout);
    ASSERT_EQ(background.stripes().size(), 5u);
    layout.rows = { { 0, 10 }, { 11, 45 }, { 57, 10 } };
    background.update(layout);
    ASSERT_EQ(background.stripes().size(), 5u);
    EXPECT_EQ(background.stripes()[1].y, 11);
    EXPECT_EQ(background.stripes()[1].height, 45);
    EXPECT_EQ(background.stripes()[4].y, 137);
    EXPECT_EQ(background.stripes()[4].height, 0);

    background.setHighlightedIndex(1);
    EXPECT_TRUE(background.isHighlighted(1));
    background.setHighlightedIndex(9);
    EXPECT_FALSE(background.isHighlighted(1));
    background.setHighlightedIndex(std::nullopt);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(background.isHighlighted(i));
    }
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

TEST(TimelineBackgroundViewTest, RepaintsOnlyWhenItsLookChanges)
{
    TimelineBackgroundView background;
    background.resize(400, 137);
    composer_view::TimelineLayout layout;
    layout.rows = { { 0, 45 }, { 46, 45 }, { 92, 45 } };
    background.update(layout);
    background.setHighlightedIndex(1);
    background.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&background, 20000));
    QApplication::processEvents();
    const PaintCounter paints(background);
    composer_view::TimelineLayout moved = layout;
    moved.rows[1].y = 50;
    const struct {
        const char* name;
        std::function<void()> change;
        bool repaints;
    } cases[] = {
        { "the same rows", [&] { background.update(layout); }, false },
        { "a moved row", [&] { background.update(moved); }, true },
        { "the same highlight", [&] { background.setHighlightedIndex(1); }, false },
        { "another highlight", [&] { background.setHighlightedIndex(2); }, true },
        { "the same offset", [&] { background.setYOffset(0); }, false },
        { "another offset", [&] { background.setYOffset(12); }, true },
    };
    for (const auto& each : cases) {
        const int before = paints.count;
        each.change();
        QApplication::processEvents();
        EXPECT_EQ(paints.count > before, each.repaints) << each.name;
    }
}

const auto allowAll = [](model::ComposableElementType) { return true; };
const auto allowNone = [](model::ComposableElementType) { return false; };

TEST(TimelineSelectedComposedElementViewTest, MarksFollowThePlayhead)
{
    // On row 0 of two, from tick 100 (x 220 at a 400-point width), nodes at 0, 60 and 120 ticks.
    const auto layer = timelineLayer(0, 100, { 0, 60, 120 });
    auto document = timelineDocument({ layer, timelineLayer(1, 0) });

    document.playheadTick = 130;
    auto marks = selectedComposedElementMarks(document, nullptr, 400, 137, false, allowAll);
    ASSERT_TRUE(marks.has_value());
    EXPECT_EQ(marks->frame, QRectF(220, 46, 144, 45));
    EXPECT_EQ(marks->outline, QRectF(-1.5, 0, 147, 45));
    EXPECT_FALSE(marks->isMuted);
    EXPECT_EQ(marks->bar, QRectF(8, 21, 128, 3));
    EXPECT_EQ(marks->segment, QRectF(8, 21, 56, 3));
    EXPECT_EQ(marks->node0, QPointF(0, 22.5));
    EXPECT_EQ(marks->node1, QPointF(72, 22.5));
    EXPECT_EQ(marks->keyframes, std::vector<QPointF> { QPointF(144, 22.5) });

    for (const std::int64_t outside : { 50, 400 }) {
        document.playheadTick = outside;
        marks = selectedComposedElementMarks(document, nullptr, 400, 137, false, allowAll);
        ASSERT_TRUE(marks.has_value());
        EXPECT_TRUE(marks->isMuted) << outside;
        EXPECT_FALSE(marks->bar) << outside;
        EXPECT_FALSE(marks->segment) << outside;
        EXPECT_FALSE(marks->node0) << outside;
        EXPECT_EQ(marks->keyframes.size(), 3u) << outside;
    }
}

TEST(TimelineSelectedComposedElementViewTest, NarrowSpansAndSegmentsKeepTheirMarkers)
{
    const auto layer = timelineLayer(0, 0, { 0, 10 });
    auto document = timelineDocument({ layer });
    document.playheadTick = 5;
    const auto marks = selectedComposedElementMarks(document, nullptr, 400, 137, false, allowAll);
    ASSERT_TRUE(marks.has_value());
    EXPECT_FALSE(marks->bar);
    EXPECT_FALSE(marks->segment);
    EXPECT_TRUE(marks->node0);
    EXPECT_TRUE(marks->node1);
}

TEST(TimelineSelectedComposedElementViewTest, SimpleStyleAndDragCursor)
{
    const auto layer = timelineLayer(1, 100, { 0, 60, 120 });
    auto document = timelineDocument({ layer });
    document.playheadTick = 0;
    // Row 1 of three, compact: its top is 11; the outline keeps its colour; the bar needs pathing.
    auto marks = selectedComposedElementMarks(document, nullptr, 400, 67, true, allowNone);
    ASSERT_TRUE(marks.has_value());
    EXPECT_EQ(marks->frame.y(), 11);
    EXPECT_FALSE(marks->isMuted);
    EXPECT_FALSE(marks->bar);
    marks = selectedComposedElementMarks(document, nullptr, 400, 67, true, allowAll);
    EXPECT_TRUE(marks->bar);

    composer_view::TimelineState drag { .originalCompositionDocument = document, .compositionDocument = document };
    drag.cursorPos = 0.4;
    marks = selectedComposedElementMarks(document, &drag, 400, 67, true, allowAll);
    EXPECT_EQ(marks->frame.x(), 160 + 120);
}

TEST(TimelineSelectedComposedElementViewTest, NothingWithoutANodePath)
{
    EXPECT_FALSE(selectedComposedElementMarks(timelineDocument({}), nullptr, 400, 137, false, allowAll));
    auto keyframed = timelineLayer(0, 0);
    keyframed.renderingModel = document_test_fixtures::keyframeModel({});
    EXPECT_FALSE(selectedComposedElementMarks(timelineDocument({ keyframed }), nullptr, 400, 137, false, allowAll));

    composer_view::TimelineSelectedComposedElementView view(false);
    view.update(timelineDocument({ keyframed }), nullptr, 400, 137);
    EXPECT_FALSE(view.isMarked());
    EXPECT_TRUE(view.isHidden());
    view.update(timelineDocument({ timelineLayer(0, 0) }), nullptr, 400, 137);
    EXPECT_TRUE(view.isMarked());
    EXPECT_FALSE(view.isHidden());
}

} // namespace
} // namespace composer_view_test
