#include <Model/DrawingElementWrapper.hpp>
#include <Model/DrawingSequenceDocument.hpp>
#include <Model/ElementDocument.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace model {
namespace {

const QUuid frameId { "{22222222-3333-4444-8555-666666666666}" };

DrawingSequence sequence(std::int32_t version = 1)
{
    return DrawingSequence(QUuid("{33333333-4444-4555-8666-777777777777}"),
        { Drawing(frameId, QRectF(0, 0, 100, 100), std::nullopt, version) }, 12, std::nullopt, { 0, 0 });
}

DrawingSequenceDocument document()
{
    return DrawingSequenceDocument(sequence(), 8, 20, Color::solid(QColor(10, 20, 30)), 0.5f, 0.4f, 6, 0.3f, 1, 2,
        std::nullopt, std::nullopt, true, false, 0.5f, 5, 0, std::nullopt, std::nullopt, DrawingToolType::brush,
        std::nullopt, QString("Walk"), std::nullopt, QPointF(50, 50), 1.5);
}

using Change = std::function<void(DrawingSequenceDocument&)>;

TEST(DrawingSequenceDocumentTest, EachComparedFieldMatters)
{
    const std::vector<std::pair<const char*, Change>> changes {
        { "brushSize", [](auto& d) { d.brushSize = 9; } },
        { "eraserSize", [](auto& d) { d.eraserSize = 21; } },
        { "fillColor", [](auto& d) { d.fillColor = Color::clear(); } },
        { "flowerInnerCurvePercent", [](auto& d) { d.flowerInnerCurvePercent = 0.6f; } },
        { "flowerInnerRadiusPercent", [](auto& d) { d.flowerInnerRadiusPercent = 0.6f; } },
        { "flowerNumberOfPoints", [](auto& d) { d.flowerNumberOfPoints = 7; } },
        { "flowerOuterCurvePercent", [](auto& d) { d.flowerOuterCurvePercent = 0.6f; } },
        { "imageFormat", [](auto& d) { d.imageFormat = ImageFormat::jpeg; } },
        { "imageQuality present 0", [](auto& d) { d.imageQuality = 0.0; } },
        { "isPressureEnabled", [](auto& d) { d.isPressureEnabled = false; } },
        { "locked", [](auto& d) { d.locked = true; } },
        { "polygonInnerRadiusPercent", [](auto& d) { d.polygonInnerRadiusPercent = 0.6f; } },
        { "polygonNumberOfPoints", [](auto& d) { d.polygonNumberOfPoints = 6; } },
        { "selectedDrawingIndex", [](auto& d) { d.selectedDrawingIndex = 1; } },
        { "empty index set", [](auto& d) { d.selectedElementIndexSet = std::set<std::int64_t> {}; } },
        { "empty node addresses",
            [](auto& d) { d.selectedNodeAddresses = std::vector<std::vector<std::int64_t>> {}; } },
        { "selectedTool", [](auto& d) { d.selectedTool = DrawingToolType::eraser; } },
        { "empty tags", [](auto& d) { d.tags = QString(); } },
        { "title", [](auto& d) { d.title = QString("Run"); } },
        { "videoFileFormat", [](auto& d) { d.videoFileFormat = VideoFileFormat::mov; } },
        { "viewCenter", [](auto& d) { d.viewCenter = QPointF(50, 51); } },
        { "viewScale", [](auto& d) { d.viewScale = 1; } },
        { "drawing version", [](auto& d) { d.drawingSequence = sequence(2); } },
    };
    for (const auto& [name, change] : changes) {
        DrawingSequenceDocument changed = document();
        change(changed);
        EXPECT_NE(changed, document()) << name;
    }
}

TEST(DrawingSequenceDocumentTest, GhostsStoreIdentifierAndFrameElementsTakeNoPart)
{
    const std::vector<std::pair<const char*, Change>> changes {
        { "ghostAfter", [](auto& d) { d.ghostAfter = 5; } },
        { "ghostBefore", [](auto& d) { d.ghostBefore = 0; } },
        { "frame elements",
            [](auto& d) {
                d.drawingSequence.drawings.front().elements = std::vector<DrawingElementWrapper> { Symbol {} };
            } },
        { "both clear", [](auto& d) { d.fillColor = Color::clear(); } },
    };
    for (const auto& [name, change] : changes) {
        DrawingSequenceDocument changed = document();
        change(changed);
        DrawingSequenceDocument reference = document();
        if (std::string_view(name) == "both clear") {
            reference.fillColor = Color::clear();
        }
        EXPECT_EQ(changed, reference) << name;
    }
    EXPECT_NE(document().persistentStoreId(), document().persistentStoreId());
}

TEST(DrawingSequenceDocumentTest, SelectionsCompareByContent)
{
    DrawingSequenceDocument a = document();
    a.selectedElementIndexSet = std::set<std::int64_t> { 3, 1 };
    a.selectedNodeAddresses = std::vector<std::vector<std::int64_t>> { { 0, 1, 2 } };
    DrawingSequenceDocument b = document();
    b.selectedElementIndexSet = std::set<std::int64_t> { 1, 3 };
    b.selectedNodeAddresses = std::vector<std::vector<std::int64_t>> { { 0, 1, 2 } };
    EXPECT_EQ(a, b);
    b.selectedNodeAddresses = std::vector<std::vector<std::int64_t>> { { 0, 1 } };
    EXPECT_NE(a, b);
}

TEST(DrawingSequenceDocumentTest, SetViewCenterScaleLeavesTheReceiver)
{
    const DrawingSequenceDocument original = document();
    const DrawingSequenceDocument moved = original.setViewCenterScale(QPointF(0, 0), 4);
    EXPECT_EQ(original.viewCenter, QPointF(50, 50));
    EXPECT_EQ(moved.viewScale, 4.0);
    EXPECT_EQ(moved.persistentStoreId(), original.persistentStoreId());
    EXPECT_EQ(moved.setViewCenterScale(original.viewCenter, original.viewScale), original);

    const auto held = makeElementDocument(original);
    EXPECT_EQ(held->title(), QString("Walk"));
    EXPECT_FALSE(held->tags().has_value());
    EXPECT_EQ(held->setViewCenterScale(QPointF(1, 1), 2)->viewScale(), 2.0);
}

} // namespace
} // namespace model
