// The tools' overlays drawn into images as the canvas draws them, in both appearances and at two zooms: the box
// of a shape straight and turned, the transform box pending and applied. Marks keep their size in view points.
#include "../CanvasFixtures.hpp"
#include "../DocumentFixtures.hpp"

#include <Drawing/DocumentEditing.hpp>
#include <Drawing/ShapeSelectionBox.hpp>
#include <Drawing/ShapeTools.hpp>
#include <Drawing/TransformHandles.hpp>
#include <Drawing/TransformTool.hpp>

#include <platform/testing/ImageCompare.hpp>
#include <platform/ui/Appearance.hpp>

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

void save(const QImage& image, const QString& name, Appearance appearance, double scale)
{
    image.save(platform::testing::artifactPath(
        QStringLiteral("%1-%2x-%3.png").arg(name).arg(scale).arg(appearance == Appearance::light ? "light" : "dark")));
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
            const auto turnedImage = render(tool, { documentWith({}), {}, turned }, canvas);
            save(turnedImage, QStringLiteral("drawing-overlay-shape-box-30"), appearance, scale);
            const shape_tool::SelectedBox box(turned, canvas);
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

} // namespace
