// The tools' overlays drawn into images as the canvas draws them, in both appearances and at two zooms: the box
// of a shape straight and turned, the transform box pending and applied, the nodes with their handles. Marks keep their
// size in view points.
#include "../CanvasFixtures.hpp"
#include "../DocumentFixtures.hpp"
#include "support/References.hpp"

#include <Drawing/DocumentEditing.hpp>
#include <Drawing/ShapeModifyTool.hpp>
#include <Drawing/ShapeSelectionBox.hpp>
#include <Drawing/ShapeTools.hpp>
#include <Drawing/TransformHandles.hpp>
#include <Drawing/TransformTool.hpp>

#include <platform/testing/ImageCompare.hpp>
#include <platform/ui/Appearance.hpp>

#include <Graphics/NodeOperations.hpp>

#include <AppearanceScreenshots.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

using namespace drawing;
using namespace drawing_test;
using platform::ui::Appearance;

QImage render(const Tool& tool, const DrawingModel& model, const FixedCanvas& canvas)
{
    QImage image(240, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    tool.draw(painter, model, canvas);
    return image;
}

bool blank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return false;
            }
        }
    }
    return true;
}

QColor named(const char* name, Appearance appearance)
{
    return *platform::ui::namedColor(QString::fromLatin1(name), appearance);
}

// Compared with its reference, and kept among the artifacts.
void save(const QImage& image, const QString& name, Appearance appearance, double scale)
{
    EXPECT_TRUE(matchesReference(image,
        QStringLiteral("%1-%2x-%3").arg(name).arg(scale).arg(appearance == Appearance::light ? "light" : "dark")));
}

// Pixels of the box at an outer corner `corner` (view points) with its centre `centre`: the corner circle is
// separator colour inside (diameter 12) with a box-coloured ring, the outline runs in box colour.
void expectBoxAt(const QImage& image, QPointF corner, Appearance appearance, const std::string& what)
{
    const auto separator = named("opaqueSeparatorColor", appearance);
    const auto box = named("drawingTransformBox", appearance);
    EXPECT_TRUE(platform::testing::pixelMatches(image, int(corner.x()), int(corner.y()), separator, 24)) << what;
    EXPECT_TRUE(platform::testing::pixelMatches(image, int(corner.x()) + 6, int(corner.y()), box, 60)) << what;
}

TEST(OverlayRaster, TheShapeBoxStraightAndTurned)
{
    const RectangleTool tool;
    platform::geometry::Path unit;
    unit.addRect(QRectF(0, 0, 1, 1));
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        for (const double scale : { 1.0, 2.0 }) {
            const FixedCanvas canvas(scale, { 40, 40 });
            const ShapeToolState straight { unit, QTransform(80 / scale, 0, 0, 60 / scale, 0, 0),
                model::Color::solid(Qt::red) };
            const auto image = render(tool, { documentWith({}), {}, straight }, canvas);
            save(image, QStringLiteral("drawing-overlay-shape-box"), appearance, scale);
            // The shape spans view (40, 40) to (120, 100) at every zoom: the outer corners lie 10 points out.
            expectBoxAt(image, { 30, 30 }, appearance, "top-left");
            expectBoxAt(image, { 130, 110 }, appearance, "bottom-right");
            EXPECT_EQ(qAlpha(image.pixel(60, 70)), 0) << "the inside is not filled";
            // The centre cross.
            EXPECT_TRUE(
                platform::testing::pixelMatches(image, 80, 70 + 5, named("drawingTransformBox", appearance), 60));

            auto turned = straight;
            turned.unitToCanvasTransform *= QTransform().rotate(30);
            // Turned about its top-left corner, the box is drawn further right to stay in the picture.
            const FixedCanvas right(scale, { 90, 30 });
            const auto turnedImage = render(tool, { documentWith({}), {}, turned }, right);
            save(turnedImage, QStringLiteral("drawing-overlay-shape-box-30"), appearance, scale);
            const shape_tool::SelectedBox box(turned, right);
            expectBoxAt(turnedImage, box.outerViewCorners[1], appearance, "turned top-right");
        }
    }
}

TEST(OverlayRaster, TheTransformBoxPendingAndApplied)
{
    const TransformTool tool;
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        for (const double scale : { 1.0, 2.0 }) {
            const FixedCanvas canvas(scale, { 40, 40 });
            auto document = documentWith({ rect(0, 0, 80 / scale, 50 / scale) }, IndexSet { 0 });
            // Selected: outline on the shape, box 10 points out, at (30, 30) to (130, 100).
            const auto idle = render(tool, { document, {}, std::nullopt }, canvas);
            save(idle, QStringLiteral("drawing-overlay-transform-box"), appearance, scale);
            expectBoxAt(idle, { 30, 30 }, appearance, "idle top-left");
            expectBoxAt(idle, { 130, 100 }, appearance, "idle bottom-right");
            EXPECT_TRUE(platform::testing::pixelMatches(idle, 80, 40, named("drawingShapeOutline", appearance), 60))
                << "the outline of the selected shape";

            // A corner drag still pending draws its box on the inner corners.
            auto pending = TransformToolState::make(document, 2, { 130, 100 }, canvas);
            ASSERT_TRUE(pending);
            const auto waiting = render(tool, { document, makeScratch(*pending), std::nullopt }, canvas);
            save(waiting, QStringLiteral("drawing-overlay-transform-pending"), appearance, scale);
            expectBoxAt(waiting, { 40, 40 }, appearance, "pending top-left");

            // Scaled, the box follows the transformed corners.
            const auto applied = pending->moved({ 150, 112 }, true).moved({ 170, 130 }, true);
            const auto drawn = render(tool, { applied.document, makeScratch(applied), std::nullopt }, canvas);
            save(drawn, QStringLiteral("drawing-overlay-transform-applied"), appearance, scale);
            expectBoxAt(drawn, applied.transformedCorners[2], appearance, "applied bottom-right");
        }
    }
}

TEST(OverlayRaster, NothingIsDrawnWithoutAResolvableSelection)
{
    const TransformTool tool;
    const FixedCanvas canvas(1, { 20, 20 });
    const auto elements = Wrappers { square(0, 0, 50) };
    EXPECT_TRUE(blank(render(tool, { documentWith(elements), {}, std::nullopt }, canvas)));
    EXPECT_TRUE(blank(render(tool, { documentWith(elements, IndexSet {}), {}, std::nullopt }, canvas)));
    EXPECT_TRUE(blank(render(tool, { documentWith(elements, IndexSet { 7 }), {}, std::nullopt }, canvas)))
        << "indexes past the end draw no box";
    // A selection rectangle under way is drawn even without a selection.
    const ShapeSelectionBoxToolState rectangle(documentWith(elements), { 100, 100 }, canvas);
    const auto drawn
        = render(tool, { documentWith(elements), makeScratch(rectangle.moved({ 150, 130 })), std::nullopt }, canvas);
    EXPECT_FALSE(blank(drawn));
    EXPECT_NEAR(qAlpha(drawn.pixel(125, 115)) / 255.0, 0.15, 0.02) << "filled at alpha 0.15";
}

// A square whose first node (view (40, 40) at every zoom) has both handles, the others none.
model::DrawingSequenceDocument nodesDocument(double scale, std::optional<std::vector<NodeAddress>> selected)
{
    model::Path path;
    path.isClosed = true;
    const double side = 100 / scale;
    path.nodes = { graphics::makeNode({ 0, 0 }, graphics::Point { -30 / scale, 0 }, graphics::Point { 0, -30 / scale }),
        graphics::makeNode({ side, 0 }, {}, {}), graphics::makeNode({ side, side }, {}, {}),
        graphics::makeNode({ 0, side }, {}, {}) };
    model::Shape shape;
    shape.paths = { path };
    shape.color = model::Color::solid(Qt::red);
    auto document = documentWith({ shape }, IndexSet { 0 });
    document.selectedNodeAddresses = std::move(selected);
    return document;
}

TEST(OverlayRaster, TheNodesAndTheSelectedNodesHandlesKeepTheirSizeAtEveryZoom)
{
    const ShapeModifyTool tool;
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        const auto separator = named("opaqueSeparatorColor", appearance);
        const auto nodeStroke = named("drawingNodeStroke", appearance);
        const auto selected = named("drawingNodeStrokeSelected", appearance);
        for (const double scale : { 1.0, 2.0 }) {
            const FixedCanvas canvas(scale, { 40, 40 });
            const auto image = render(
                tool, { nodesDocument(scale, std::vector<NodeAddress> { { 0, 0, 0 } }), {}, std::nullopt }, canvas);
            save(image, QStringLiteral("drawing-overlay-nodes"), appearance, scale);
            // An unselected node at (140, 140): a 9-point circle, separator inside, node stroke on its rim.
            EXPECT_TRUE(platform::testing::pixelMatches(image, 140, 140, separator, 24));
            EXPECT_TRUE(platform::testing::pixelMatches(image, 140 + 4, 140, nodeStroke, 90));
            EXPECT_EQ(qAlpha(image.pixel(140 + 8, 140 + 8)), 0);
            // The selected node at (40, 40): a 12-point circle in the selected colour inside a 16-point disc.
            EXPECT_TRUE(platform::testing::pixelMatches(image, 40, 40, separator, 24));
            EXPECT_TRUE(platform::testing::pixelMatches(image, 40 - 6, 40 + 3, selected, 90));
            EXPECT_TRUE(platform::testing::pixelMatches(image, 45, 45, separator, 70)) << "the rim, antialiased";
            // Its handles at (10, 40) and (40, 10): 8-point circles on the end of a line to the node.
            EXPECT_TRUE(platform::testing::pixelMatches(image, 10, 40, separator, 24));
            EXPECT_TRUE(platform::testing::pixelMatches(image, 10 + 4, 40, selected, 90));
            EXPECT_TRUE(platform::testing::pixelMatches(image, 25, 40, selected, 60)) << "the handle line";
            EXPECT_TRUE(platform::testing::pixelMatches(image, 40, 25, selected, 60));
        }
    }
}

TEST(OverlayRaster, EachShapesOutlineComesWithItsNodesSoALaterShapeCoversAnEarliersNodes)
{
    const ShapeModifyTool tool;
    const FixedCanvas canvas(1, { 40, 40 });
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        const auto outline = named("drawingShapeOutline", appearance);
        const auto separator = named("opaqueSeparatorColor", appearance);
        // The second square's left side runs through the first one's node at (40, 0), shown at (80, 40).
        const auto both = documentWith({ square(0, 0, 40), square(40, -20, 40) }, IndexSet { 0, 1 });
        const auto image = render(tool, { both, {}, std::nullopt }, canvas);
        EXPECT_TRUE(platform::testing::pixelMatches(image, 80, 40, outline, 40)) << "covered by the later outline";
        EXPECT_TRUE(platform::testing::pixelMatches(image, 120, 20, separator, 24)) << "the later shape's own node";
        const auto reversed = documentWith({ square(40, -20, 40), square(0, 0, 40) }, IndexSet { 0, 1 });
        EXPECT_TRUE(platform::testing::pixelMatches(
            render(tool, { reversed, {}, std::nullopt }, canvas), 80, 40, separator, 24))
            << "on top when its shape comes later";
    }
}

TEST(OverlayRaster, TheNodeOverlayNeedsASelectionAndSkipsAddressesThatDoNotResolve)
{
    const ShapeModifyTool tool;
    const FixedCanvas canvas(1, { 40, 40 });
    auto none = nodesDocument(1, std::vector<NodeAddress> { { 0, 0, 0 } });
    none.selectedElementIndexSet = std::nullopt;
    const ShapeSelectionBoxToolState growing(none, { 10, 10 }, canvas);
    EXPECT_TRUE(blank(render(tool, { none, makeScratch(growing.moved({ 30, 30 })), std::nullopt }, canvas)))
        << "no element selected: nothing, not even the element box";
    none.selectedElementIndexSet = IndexSet {};
    EXPECT_TRUE(blank(render(tool, { none, {}, std::nullopt }, canvas)));

    const auto plain = render(tool, { nodesDocument(1, std::nullopt), {}, std::nullopt }, canvas);
    const auto unresolved = render(tool,
        { nodesDocument(1, std::vector<NodeAddress> { { 5, 0, 0 }, {}, { 0, 3, 0 }, { 0, 0, 9 } }), {}, std::nullopt },
        canvas);
    EXPECT_TRUE(platform::testing::imagesMatch(unresolved, plain, 0)) << "nothing drawn for them";

    // A group shows the nodes of every shape inside it.
    const model::Symbol group { { square(0, 0, 20), square(60, 0, 20) } };
    const auto grouped = render(tool, { documentWith({ group }, IndexSet { 0 }), {}, std::nullopt }, canvas);
    EXPECT_GT(qAlpha(grouped.pixel(40, 40)), 200);
    EXPECT_GT(qAlpha(grouped.pixel(100, 40)), 200);

    // A node box drawn up and to the left is the same rectangle as one drawn down and to the right.
    const auto selected = nodesDocument(1, std::nullopt);
    const auto box = [&](QPointF from, QPointF to) {
        const NodeSelectionBoxToolState state(selected, IndexSet { 0 }, from, canvas);
        return render(tool, { selected, makeScratch(state.updating(to)), std::nullopt }, canvas);
    };
    const auto downRight = box({ 150, 150 }, { 200, 190 });
    EXPECT_TRUE(platform::testing::imagesMatch(box({ 200, 190 }, { 150, 150 }), downRight, 0));
    EXPECT_NEAR(qAlpha(downRight.pixel(175, 170)) / 255.0, 0.15, 0.02);
}

} // namespace
