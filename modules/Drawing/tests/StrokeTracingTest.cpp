// Tracing painted masks into outer loops and holes.
#include <Drawing/StrokeTracing.hpp>

#include <Graphics/PathOperations.hpp>

#include "ShapeFixtures.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

using namespace drawing;

// A mask painted by `paint` (white on black, no antialiasing), as rows of bytes without padding.
struct Mask {
    int width;
    int height;
    std::vector<std::uint8_t> bytes;
};

Mask paintedMask(int width, int height, const std::function<void(QPainter&)>& paint)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(0);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        paint(painter);
    }
    Mask mask { width, height, {} };
    for (int y = 0; y < height; ++y) {
        const auto* row = image.constScanLine(y);
        mask.bytes.insert(mask.bytes.end(), row, row + width);
    }
    return mask;
}

// Rows counted from the first in memory run downwards in view coordinates: the stroke tool's mapping flips.
QTransform flipping(const Mask& mask)
{
    return QTransform(1, 0, 0, -1, 0, mask.height);
}

std::vector<model::Path> traced(Mask mask)
{
    const auto transform = flipping(mask);
    return traceStrokeBitmap(mask.bytes, mask.width, mask.height, transform);
}

QRectF boxOf(const model::Path& path)
{
    return graphics::boundingBox(path).rect();
}

// Small loops may come out either way round: their fit closes with a chord the fitter did not see.
void expectSoundOutline(const std::vector<model::Path>& paths, bool holesRunBackwards = true)
{
    if (paths.empty()) {
        return;
    }
    EXPECT_TRUE(paths.front().isClosed);
    EXPECT_GT(graphics::signedArea(paths.front()), 0);
    for (std::size_t i = 1; i < paths.size(); ++i) {
        if (holesRunBackwards) {
            EXPECT_LT(graphics::signedArea(paths[i]), 0) << "holes run the other way";
        }
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(graphics::intersects(paths[i], paths[j])) << i << " crosses " << j;
        }
    }
}

TEST(StrokeTracing, OneRegionGivesItsOutlineWithItsArea)
{
    const auto mask = paintedMask(60, 50, [](QPainter& p) { p.drawEllipse(QRectF(10, 10, 30, 20)); });
    const auto paths = traced(mask);
    ASSERT_EQ(paths.size(), 1u);
    expectSoundOutline(paths);
    // Filled again, the outline covers the painted pixels except along their edge.
    const auto refilled = paintedMask(mask.width, mask.height, [&](QPainter& p) {
        p.setTransform(flipping(mask));
        p.drawPath(graphics::cgPath(paths[0]).toPainterPath());
    });
    const auto at = [&](const Mask& m, int x, int y) { return m.bytes[static_cast<std::size_t>(y * m.width + x)]; };
    int differing = 0;
    for (int y = 2; y < mask.height - 2; ++y) {
        for (int x = 2; x < mask.width - 2; ++x) {
            if (at(mask, x, y) == at(refilled, x, y)) {
                continue;
            }
            ++differing;
            bool nearEdge = false;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    nearEdge = nearEdge || at(mask, x + dx, y + dy) != at(mask, x, y);
                }
            }
            EXPECT_TRUE(nearEdge) << x << ", " << y;
        }
    }
    EXPECT_LT(differing, 120);
    const auto box = boxOf(paths[0]);
    EXPECT_NEAR(box.left(), 10, 1.5);
    EXPECT_NEAR(box.right(), 40, 1.5);
}

TEST(StrokeTracing, HolesFollowTheOutlineInScanOrder)
{
    const auto paths = traced(paintedMask(80, 80, [](QPainter& p) {
        p.drawRect(10, 10, 60, 60);
        p.setBrush(Qt::black);
        p.drawRect(40, 20, 20, 15); // met first in memory
        p.drawRect(20, 45, 15, 15);
    }));
    ASSERT_EQ(paths.size(), 3u);
    expectSoundOutline(paths);
    // Mapped through the flip: a hole higher in memory lies higher in y.
    EXPECT_NEAR(boxOf(paths[1]).center().x(), 50, 2);
    EXPECT_NEAR(boxOf(paths[2]).center().x(), 27.5, 2);
}

TEST(StrokeTracing, TinyLoopsAreDropped)
{
    const auto paths = traced(paintedMask(40, 40, [](QPainter& p) {
        p.drawRect(5, 5, 30, 30);
        p.setBrush(Qt::black);
        p.drawRect(20, 20, 1, 1);
    }));
    EXPECT_EQ(paths.size(), 1u) << "a one-pixel hole fits to no area";
    EXPECT_TRUE(traced(paintedMask(20, 20, [](QPainter& p) { p.drawRect(9, 9, 1, 1); })).empty());
}

TEST(StrokeTracing, HolesThatCrossTheOutlineOrEachOtherAreResolved)
{
    // Walls of one pixel: the fitted curves come close enough to cross.
    const auto thin = traced(paintedMask(60, 60, [](QPainter& p) {
        p.drawRect(10, 10, 40, 40);
        p.setBrush(Qt::black);
        p.drawRect(11, 11, 18, 38);
        p.drawRect(30, 11, 19, 38);
    }));
    ASSERT_FALSE(thin.empty());
    expectSoundOutline(thin);
}

// The boundary of a strip 4 pixels long and `height` high as the tracer gives it, with points every eighth of a
// side, closed by its start point.
std::vector<QPointF> stripBoundary(double height)
{
    std::vector<QPointF> points;
    const std::array<QPointF, 4> corners { QPointF(0, 0), QPointF(4, 0), QPointF(4, height), QPointF(0, height) };
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const QPointF from = corners[k];
        const QPointF to = corners[(k + 1) % corners.size()];
        for (int step = 0; step < 8; ++step) {
            points.push_back(from + (to - from) * step / 8.0);
        }
    }
    points.push_back(corners[0]);
    return points;
}

TEST(StrokeTracing, ALoopOfATenthOfASquarePixelOrLessFitsToNoPath)
{
    // The tightest fit of such a strip encloses about 3.45 times its height.
    const struct {
        double height;
        bool fitted;
    } cases[] = { { 0.02, false }, { 0.04, true }, { 0.1, true } };
    for (const auto& c : cases) {
        LoopInfo loop(stripBoundary(c.height), true);
        loop.errorLevel = 0.25;
        loop.fitPath();
        EXPECT_EQ(loop.path.has_value(), c.fitted) << c.height;
        if (loop.path) {
            EXPECT_GT(graphics::signedArea(*loop.path), 0.1);
        }
    }
}

TEST(StrokeTracing, OfTwoCrossingLoopsTheOutlineStaysThenTheLargerThenTheFirst)
{
    using graphics::testing::rectangle;
    const auto loop = [](model::Path path) {
        LoopInfo info({}, false);
        info.path = std::move(path);
        return info;
    };
    const struct {
        const char* name;
        model::Path a;
        model::Path b;
        bool dropsA;
    } cases[] = {
        { "the outline stays", rectangle(0, 0, 2, 2), rectangle(0, 0, 9, 9, false), false },
        { "the outline stays, second", rectangle(0, 0, 9, 9, false), rectangle(0, 0, 2, 2), true },
        { "an open loop is no outline", graphics::testing::polygon({ { 0, 0 }, { 9, 0 }, { 9, 9 } }, false),
            rectangle(0, 0, 2, 2), true },
        { "the smaller signed area goes", rectangle(0, 0, 3, 3, false), rectangle(0, 0, 2, 2, false), true },
        { "the smaller signed area goes, second", rectangle(0, 0, 2, 2, false), rectangle(0, 0, 3, 3, false),
            false },
        { "on a tie the later goes", rectangle(0, 0, 3, 3, false), rectangle(5, 0, 3, 3, false), false },
    };
    for (const auto& c : cases) {
        auto a = loop(c.a);
        auto b = loop(c.b);
        EXPECT_EQ(&loopToDrop(a, b), c.dropsA ? &a : &b) << c.name;
    }
}

TEST(StrokeTracing, NothingUsableGivesNoPaths)
{
    const struct {
        const char* name;
        Mask mask;
    } cases[] = {
        { "empty", paintedMask(30, 30, [](QPainter&) {}) },
        { "painted edge", paintedMask(30, 30, [](QPainter& p) { p.drawRect(0, 10, 20, 10); }) },
        { "painted last row", paintedMask(30, 30, [](QPainter& p) { p.drawRect(10, 20, 10, 10); }) },
        { "no pixels", Mask { 0, 0, {} } },
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(traced(c.mask).empty()) << c.name;
    }
    std::vector<std::uint8_t> tooFew(10, 0);
    EXPECT_TRUE(traceStrokeBitmap(tooFew, 5, 5, QTransform()).empty());
}

TEST(StrokeTracing, RandomMasksWithAMarginEndSoundly)
{
    QRandomGenerator random(44);
    for (int round = 0; round < 40; ++round) {
        const auto paths = traced(paintedMask(48, 48, [&](QPainter& p) {
            for (int i = 0; i < 12; ++i) {
                p.setBrush(random.bounded(3) == 0 ? Qt::black : Qt::white);
                p.drawEllipse(QRectF(
                    2 + random.bounded(34), 2 + random.bounded(34), 1 + random.bounded(10), 1 + random.bounded(10)));
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::white, 1 + random.bounded(3)));
            p.drawLine(QPointF(4 + random.bounded(40), 4 + random.bounded(40)),
                QPointF(4 + random.bounded(40), 4 + random.bounded(40)));
        }));
        expectSoundOutline(paths, false);
    }
}

} // namespace
