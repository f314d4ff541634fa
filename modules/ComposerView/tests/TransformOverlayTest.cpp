#include "TransformFixtures.hpp"

#include <ComposerView/TransformOverlay.hpp>

#include <Model/TextElement.hpp>
#include <Model/VideoElement.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include <numbers>

namespace {

using composer_view::Operation;
using composer_view::ToolState;
using namespace composer_view_test;

QImage paint(const composer_view_model::ComposerState& state,
    const composer_view::TransformToolSettings& settings = advancedCanvas)
{
    QWidget view;
    view.resize(800, 600);
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(90, 90, 90));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    painter.setFont(font);
    const FakeProvider provider;
    platform::ui::NamedColorCache colors;
    composer_view::drawTransformOverlay(view, painter, state, provider.canvasToViewTransform(),
        provider.viewToCanvasTransform(), settings, colors);
    return image;
}

// Compares with the reference image of that name; a missing reference is written beside the artifacts.
void expectMatchesReference(const QImage& image, const QString& name)
{
    image.save(platform::testing::artifactPath(QStringLiteral("TransformOverlay-%1.png").arg(name)));
    const QImage reference(QStringLiteral(PLUMO_OVERLAY_REFERENCES "/%1.png").arg(name));
    ASSERT_FALSE(reference.isNull()) << "no reference " << name.toStdString();
    EXPECT_TRUE(platform::testing::imagesMatch(
        image.convertToFormat(QImage::Format_ARGB32), reference.convertToFormat(QImage::Format_ARGB32), 40))
        << name.toStdString();
}

composer_view_model::ComposerState withTool(composer_view_model::ComposerState state, ToolState tool)
{
    state.scratchState = std::move(tool);
    return state;
}

// A tool state turning or scaling the selected layer by its corner, its finger at the layer's top left.
ToolState measuring(const composer_view_model::ComposerState& state, std::int64_t operation)
{
    ToolState tool(state.document);
    tool.operation = Operation { operation };
    tool.isOperationResolved = true;
    tool.location = QPointF(300, 200);
    tool.lockedCentroid = QPointF(300, 200);
    return tool;
}

TEST(TransformOverlayTest, MeasuresAreFormattedByTheirSize)
{
    EXPECT_EQ(composer_view::formattedMeasure(1.5), "1.50");
    EXPECT_EQ(composer_view::formattedMeasure(2), "2.00");
    EXPECT_EQ(composer_view::formattedMeasure(9.999), "10.00");
    EXPECT_EQ(composer_view::formattedMeasure(12), "12.0");
}

TEST(TransformOverlayTest, BoxRingTracingAndLabelsAgainstReferences)
{
    const auto centred = stateWith(imageLayer(motion({ { 0, {} }, { 60, { 150, 100 } }, { 120, { -150, 120 } } })));
    expectMatchesReference(paint(centred), "box");

    const auto offCentre = stateWith(imageLayer(motion({ { 0, {} }, { 60, {} } }, QPointF(60, 20))));
    expectMatchesReference(paint(offCentre), "ring");

    Gesture tracing(
        stateWith(imageLayer(motion({ { 0, {} }, { 60, { 150, 100 } }, { 120, { -150, 120 } } })), 60), advancedCanvas);
    tracing.down({ { 550, 400 } }, 1).move({ { 560, 430 } }, 1.1).move({ { 520, 470 } }, 1.2);
    ASSERT_TRUE(tracing.tool()->operation.is(Operation::path));
    expectMatchesReference(paint(tracing.state), "tracing");

    struct Label {
        const char* name;
        NodeSpec node;
        std::int64_t operation;
    };
    const Label labels[] = {
        { "rotation-1.50", { 0, {}, 3 * std::numbers::pi }, Operation::rotate },
        { "scale-2.00", { 0, {}, 0, { 2, 2 } }, Operation::scale },
        { "scale-2.00-1.00", { 0, {}, 0, { 2, 1 } }, Operation::scale },
        { "scale-12.0", { 0, {}, 0, { 12, 12 } }, Operation::scale },
        { "pinch-two-lines", { 0, {}, 0.5, { 1.5, 1.5 } }, Operation::pinch },
    };
    for (const Label& label : labels) {
        NodeSpec end = label.node;
        end.tick = 60;
        const auto state = stateWith(imageLayer(motion({ label.node, end })));
        expectMatchesReference(paint(withTool(state, measuring(state, label.operation))), label.name);
    }
}

// Which way the label's rotation mark turns, read from its blue pixels in the label's bubble: the arrowhead of a
// clockwise mark points up and to the right, so the topmost blue pixel lies right of the mark's middle; a
// counterclockwise mark is its mirror image. None without a mark.
std::optional<bool> markTurnsClockwise(const QImage& image, const QRect& bubble)
{
    int left = bubble.right();
    int right = bubble.left() - 1;
    std::optional<QPoint> topmost;
    for (int y = bubble.top(); y <= bubble.bottom(); ++y) {
        for (int x = bubble.left(); x <= bubble.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.blue() - colour.red() < 60) {
                continue;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            if (!topmost) {
                topmost = QPoint(x, y);
            }
        }
    }
    if (!topmost) {
        return std::nullopt;
    }
    return 2 * topmost->x() > left + right;
}

TEST(TransformOverlayTest, TheRotationMarkTurnsTheWayTheNumberBesideItSays)
{
    using std::numbers::pi;
    const struct {
        double ownAngle; // a movie recorded turned
        double rotation;
        const char* number;
        bool clockwise;
    } cases[] = {
        { 0, pi / 2, "0.25", true },
        { 0, -pi / 2, "-0.25", false },
        { pi / 2, pi / 4, "-0.12", false },
        { -pi / 2, -pi / 4, "0.12", true },
    };
    for (const auto& c : cases) {
        model::ComposedElement layer = imageLayer(motion({ { 0, {}, c.rotation }, { 60, {}, c.rotation } }));
        layer.element = model::ComposableElementWrapper(model::VideoElement(
            QUuid::createUuid(), QRectF(-20, -10, 40, 20), 60, QTransform().rotateRadians(c.ownAngle)));
        const auto state = stateWith(layer);
        const QImage image = paint(withTool(state, measuring(state, Operation::rotate)));
        image.save(platform::testing::artifactPath(QStringLiteral("TransformOverlay-mark-%1.png").arg(c.number)));
        // The bubble below the finger at (300, 200).
        EXPECT_EQ(markTurnsClockwise(image, QRect(200, 211, 200, 22)), c.clockwise) << c.number;
    }
}

// Whether the painted overlay shows anything at a point of the 90-grey background.
bool drawnAt(const QImage& image, QPoint at)
{
    const QColor colour = image.pixelColor(at);
    return std::abs(colour.red() - 90) + std::abs(colour.green() - 90) + std::abs(colour.blue() - 90) > 30;
}

TEST(TransformOverlayTest, WhatTheOverlayLeavesOut)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    const auto text = [&](bool filled) {
        return model::TextElement(QUuid::createUuid(), model::TextAlignment::center,
            filled ? std::optional<QColor>(Qt::yellow) : std::nullopt, model::FontAtlas {}, font,
            QRectF(-100, -25, 200, 50), 10, QStringLiteral("Hi"), Qt::white);
    };
    const auto textLayer = [&](bool filled) {
        model::ComposedElement layer = imageLayer(motion({ { 0, {} }, { 60, {} } }));
        layer.element = model::ComposableElementWrapper(text(filled));
        return layer;
    };
    // The text's box is 220 by 70 around the view's middle: its pills sit on the outer box, 10 points further out.
    const QPoint rightPill(516, 293);
    const QPoint topPill(393, 251);
    for (const bool filled : { false, true }) {
        const QImage image = paint(stateWith(textLayer(filled)));
        EXPECT_TRUE(drawnAt(image, rightPill)) << filled;
        EXPECT_EQ(drawnAt(image, topPill), filled) << filled << ": top and bottom pills only for a filled text";
    }

    // Half way along a path segment an image layer has no box: only the path and its nodes.
    const auto moving = imageLayer(motion({ { 0, {} }, { 60, { 200, 0 } }, { 120, { 200, 100 } } }));
    const QImage between = paint(stateWith(moving, 30));
    EXPECT_FALSE(drawnAt(between, QPoint(390, 240))) << "no corner handle";
    EXPECT_TRUE(drawnAt(between, QPoint(400, 300))) << "the start node";

    // A pinch begun with two fingers, away from any handle, has no label.
    const auto still = stateWith(imageLayer(motion({ { 0, {} }, { 60, {} } })));
    ToolState pinching = measuring(still, Operation::pinch);
    pinching.lockedCentroid.reset();
    const QImage unlabelled = paint(withTool(still, pinching));
    const QImage labelled = paint(withTool(still, measuring(still, Operation::pinch)));
    EXPECT_TRUE(drawnAt(labelled, QPoint(300, 225)));
    EXPECT_FALSE(drawnAt(unlabelled, QPoint(300, 225)));
}

TEST(TransformOverlayTest, APlainCanvasShowsTheCornersOrTheRingAlone)
{
    // The 200 by 100 layer's outer box runs from (290, 240) to (510, 360) around the view's middle.
    const QPoint corner(290, 240);
    const QPoint rightSideDot(515, 300);
    const QPoint anchor(400, 300);
    const QPoint ringEdge(400, 420);
    const auto still = motion({ { 0, {} }, { 60, {} } });
    const auto offCentre = motion({ { 0, {} }, { 60, {} } }, QPointF(50, 0));
    const struct {
        const char* name;
        composer_view::TransformToolSettings settings;
        std::shared_ptr<const rendering_model::SegmentedRenderingModel> model;
        bool corner;
        std::optional<bool> side; // none where the ring covers it
        bool anchor;
        bool ring;
    } cases[] = {
        { "plain, centred", plainCanvas, still, true, false, false, false },
        { "plain, off centre", plainCanvas, offCentre, false, std::nullopt, false, true },
        { "advanced, centred", advancedCanvas, still, true, true, true, false },
        { "advanced, off centre", advancedCanvas, offCentre, false, std::nullopt, true, true },
    };
    for (const auto& c : cases) {
        const QImage image = paint(stateWith(imageLayer(c.model)), c.settings);
        EXPECT_EQ(drawnAt(image, corner), c.corner) << c.name;
        if (c.side) {
            EXPECT_EQ(drawnAt(image, rightSideDot), *c.side) << c.name;
        }
        EXPECT_EQ(drawnAt(image, anchor), c.anchor) << c.name;
        EXPECT_EQ(drawnAt(image, ringEdge), c.ring) << c.name;
    }
}

} // namespace
