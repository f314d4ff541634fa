// The drawing view's three layers against the raster engine drawing the same elements, and an edit of the
// selection redrawing only the middle layer.
#include "../DocumentFixtures.hpp"

#include <Drawing/DrawingElements.hpp>
#include <Drawing/DrawingOperations.hpp>
#include <Drawing/DrawingView.hpp>

#include <gtest/gtest.h>

#include <QPainter>

namespace {

using namespace drawing;
using namespace drawing_test;

QImage composed(const DrawingView& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (std::size_t index = 0; index < 3; ++index) {
        painter.drawImage(QPoint(0, 0), view.layerImage(index));
    }
    return image;
}

QImage reference(const model::Drawing& drawing, const QTransform& transform, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawDrawingElements(painter, transform, drawingElements(drawing));
    return image;
}

// Largest difference of any channel.
int difference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    }
    return largest;
}

TEST(DrawingViewPixelTest, TheLayersTogetherLookLikeTheFrameDrawnAtOnce)
{
    Wrappers elements;
    for (int index = 0; index < 8; ++index) {
        elements.emplace_back(square(index * 18.0 - 80, (index % 3) * 15.0 - 30, 40,
            QColor::fromHsv(index * 40, 220, 230)));
    }
    auto document = documentWith(elements, std::set<std::int64_t> { 2, 5 });
    DrawingView view;
    view.resize(240, 160);
    const QTransform transform = QTransform::fromScale(1.2, 1.2) * QTransform::fromTranslate(120, 80);
    view.update(document, DrawingViewUpdateMode::all, transform);
    EXPECT_TRUE(view.layerHasRenderer(0));
    EXPECT_TRUE(view.layerHasRenderer(2));
    EXPECT_LE(difference(composed(view), reference(drawingAt(document), transform, view.size())), 1);

    // Moving the selection redraws the middle layer only.
    const QImage bottom = view.layerImage(0);
    const QImage top = view.layerImage(2);
    auto moved = elements;
    moved[3] = square(0, 40, 30, Qt::black);
    auto& drawing = document.drawingSequence.drawings[0];
    drawing = committingElements(drawing, moved);
    view.update(document, DrawingViewUpdateMode::selection, transform);
    EXPECT_EQ(view.layerImage(0), bottom);
    EXPECT_EQ(view.layerImage(2), top);
    EXPECT_LE(difference(composed(view), reference(drawing, transform, view.size())), 1);

    // Clear empties every layer; selection then draws the span only.
    view.update(document, DrawingViewUpdateMode::clear, transform);
    EXPECT_FALSE(view.layerHasRenderer(1));
    view.update(document, DrawingViewUpdateMode::selection, transform);
    EXPECT_FALSE(view.layerHasRenderer(0));
    EXPECT_TRUE(view.layerHasRenderer(1));
    view.update(document, DrawingViewUpdateMode::all, transform);
    EXPECT_LE(difference(composed(view), reference(drawing, transform, view.size())), 1);

    // An edit issues a new version: the layers show it.
    auto emptied = document;
    emptied.drawingSequence.drawings[0] = committingElements(drawing, {});
    emptied.selectedElementIndexSet.reset();
    view.update(emptied, DrawingViewUpdateMode::all, transform);
    EXPECT_EQ(difference(composed(view), reference(emptied.drawingSequence.drawings[0], transform, view.size())), 0);
}

} // namespace
