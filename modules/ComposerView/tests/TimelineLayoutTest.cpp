#include "TimelineFixtures.hpp"

#include <ComposerView/TimelineLayout.hpp>
#include <ComposerView/TimelineState.hpp>

#include <gtest/gtest.h>

namespace composer_view_test {
namespace {

using composer_view::makeLayout;
using composer_view::TimelineRow;

TEST(TimelineLayoutTest, AdvancedStyleRowsAndContent)
{
    const auto document = timelineDocument({ timelineLayer(0, 0), timelineLayer(1, 0), timelineLayer(2, 60) });
    const auto layout = makeLayout(document, nullptr, { 400, 137 }, false, false);
    EXPECT_EQ(layout.cursorX, 100);
    EXPECT_EQ(layout.firstLayerIndex, 0);
    EXPECT_EQ(layout.lastLayerIndex, 2);
    EXPECT_EQ(layout.contentSize, QSizeF(72 * 3600 + 400, 46 * 3 - 1));
    // ceil(137 / 46) + 2 stripes.
    ASSERT_EQ(layout.rows.size(), 5u);
    EXPECT_EQ(layout.rows[4], (TimelineRow { 184, 45 }));
    // Many layers: one stripe per row.
    std::vector<model::ComposedElement> many;
    for (std::int64_t row = 0; row < 7; ++row) {
        many.push_back(timelineLayer(row, 0));
    }
    EXPECT_EQ(makeLayout(timelineDocument(many), nullptr, { 400, 137 }, false, false).rows.size(), 7u);

    EXPECT_EQ(makeLayout(document, nullptr, { 400, 137 }, false, true).contentSize.height(), 45);
    // Odd widths round the cursor half away from zero.
    EXPECT_EQ(makeLayout(document, nullptr, { 402, 137 }, false, false).cursorX, 101);
}

TEST(TimelineLayoutTest, EmptyCompositionHasNoTopRowButStripes)
{
    const auto layout = makeLayout(timelineDocument({}), nullptr, { 300, 67 }, false, false);
    EXPECT_EQ(layout.lastLayerIndex, -1);
    EXPECT_EQ(layout.contentSize.height(), -1);
    EXPECT_EQ(layout.rows.size(), 4u);
    EXPECT_EQ(makeLayout(timelineDocument({}), nullptr, { 300, 67 }, false, true).contentSize.height(), 45);
}

TEST(TimelineLayoutTest, DragOffersABottomRowAndMovesTheCursor)
{
    const auto layer = timelineLayer(0, 100);
    const auto document = timelineDocument({ layer, timelineLayer(0, 0), timelineLayer(1, 0) });
    FakeTimelineScrollView scrollView;
    const composer_view_model::ComposerState state { document,
        composer_view_model::ComposerStateMutation::stateInitialized, {}, {} };
    auto drag = composer_view::TimelineState::make(state,
        { platform::ui::GestureState::began, layer.id, composer_view::TimelineTrackOperation::move, -1, { 100, 20 },
            &scrollView, {} },
        false);
    ASSERT_TRUE(drag.has_value());
    drag->cursorPos = 0.4;
    const auto layout = makeLayout(document, &*drag, { 400, 137 }, false, false);
    EXPECT_EQ(layout.firstLayerIndex, -1);
    EXPECT_EQ(layout.contentSize.height(), 46 * 3 - 1);
    EXPECT_EQ(layout.cursorX, 160);
}

TEST(TimelineLayoutTest, SimpleStyleOpensTheSelectedRow)
{
    struct Case {
        double height;
        std::int64_t selectedLayerIndex;
        std::vector<TimelineRow> rows;
    };
    const std::vector<Case> cases {
        { 67, 0, { { 0, 10 }, { 11, 10 }, { 22, 45 } } },
        { 67, 2, { { 0, 45 }, { 46, 10 }, { 57, 10 } } },
        { 67, 1, { { 0, 10 }, { 11, 45 }, { 57, 10 } } },
        { 137, 1, { { 0, 45 }, { 46, 45 }, { 92, 45 } } },
        { 102, 0, { { 0, 27.5 }, { 28.5, 27.5 }, { 57, 45 } } },
    };
    for (const auto& c : cases) {
        auto document = timelineDocument({ timelineLayer(0, 0) });
        document.selectedLayerIndex = c.selectedLayerIndex;
        const auto layout = makeLayout(document, nullptr, { 400, c.height }, true, false);
        EXPECT_EQ(layout.firstLayerIndex, 0);
        EXPECT_EQ(layout.lastLayerIndex, 2);
        EXPECT_EQ(layout.contentSize.height(), c.height);
        EXPECT_EQ(layout.rows, c.rows) << c.height << " " << c.selectedLayerIndex;
    }
}

TEST(TimelineLayoutTest, EveryLayerHasARowWhateverTheStoredRowCount)
{
    struct Case {
        const char* name;
        bool isSimpleUIStyle;
        std::int64_t maxLayerCount;
        std::vector<std::int64_t> layerIndexes;
        double height;
        std::vector<TimelineRow> rows;
        // The rows past the view's height scroll into it.
        double contentHeight;
    };
    const std::vector<Case> cases {
        { "simple, a layer above the stored rows", true, 3, { 0, 3 }, 137,
            { { 0, 45 }, { 46, 45 }, { 92, 45 }, { 138, 45 } }, 183 },
        { "simple, more stored rows than the view shows", true, 4, { 0, 1 }, 137,
            { { 0, 45 }, { 46, 45 }, { 92, 45 }, { 138, 45 } }, 183 },
        { "simple and collapsed, the open row below the view", true, 4, { 0, 1 }, 67,
            { { 0, 10 }, { 11, 10 }, { 22, 10 }, { 33, 45 } }, 78 },
        { "simple, no stored rows", true, 0, { 0 }, 137, { { 0, 45 } }, 137 },
        { "advanced, more layers than the stored rows", false, 2, { 0, 1, 2, 3, 4 }, 137,
            { { 0, 45 }, { 46, 45 }, { 92, 45 }, { 138, 45 }, { 184, 45 } }, 229 },
    };
    for (const auto& c : cases) {
        std::vector<model::ComposedElement> layers;
        for (const std::int64_t index : c.layerIndexes) {
            layers.push_back(timelineLayer(index, 0));
        }
        const auto document = timelineDocument(layers, c.maxLayerCount);
        const auto layout = makeLayout(document, nullptr, { 400, c.height }, c.isSimpleUIStyle, false);
        // One row a layer index, the top row first.
        EXPECT_EQ(layout.lastLayerIndex, static_cast<std::int64_t>(c.rows.size()) - 1) << c.name;
        EXPECT_EQ(composer_view::topLayerIndex(document, c.isSimpleUIStyle), layout.lastLayerIndex) << c.name;
        EXPECT_EQ(layout.rows, c.rows) << c.name;
        EXPECT_EQ(layout.contentSize.height(), c.contentHeight) << c.name;
    }
}

TEST(TimelineLayoutTest, ContentReachesPastALateLayer)
{
    // A layer from 3700 s to 3702 s: the content ends a minute after it.
    const auto late = timelineLayer(0, 3700 * 60, { 0, 120 });
    const auto layout = makeLayout(timelineDocument({ late }), nullptr, { 400, 137 }, false, false);
    EXPECT_EQ(layout.contentSize.width(), 72.0 * (3702 + 60) + 400);
    EXPECT_EQ(composer_view::timelineContentWidth(timelineDocument({ timelineLayer(0, 0) }).composition, 400),
        72.0 * 3600 + 400);
}

} // namespace
} // namespace composer_view_test
