// Segments rasterised by hand against the raster engine's square-capped lines: the same pixels within a few
// levels at any angle and position, joins and caps included; only the clip's pixels change; every way the painter
// may take (straight onto its image, through a layer) gives the same picture.
#include <Drawing/AntialiasedSegments.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace {

using drawing::drawSegments;
using drawing::strokeSegments;

const QColor outline(40, 120, 230);

QImage blank(QImage::Format format = QImage::Format_ARGB32_Premultiplied, QColor fill = Qt::transparent)
{
    QImage image(64, 64, format);
    image.fill(fill);
    return image;
}

QImage byTheEngine(const std::vector<QLineF>& segments, double width, QImage image = blank())
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, width, Qt::SolidLine, Qt::SquareCap));
    painter.drawLines(segments.data(), static_cast<int>(segments.size()));
    return image;
}

QImage byHand(const std::vector<QLineF>& segments, double width, QImage image = blank())
{
    strokeSegments(image, segments, outline, width, image.rect());
    return image;
}

// A closed outline of `count` corners about (32, 32), as the overlay draws a selected shape.
std::vector<QLineF> polygon(int count, double radius, double turn)
{
    std::vector<QLineF> segments;
    const auto corner = [&](int k) {
        const double angle = turn + 2 * M_PI * k / count;
        return QPointF(32 + radius * std::cos(angle), 32.3 + radius * std::sin(angle));
    };
    for (int k = 0; k < count; ++k) {
        segments.emplace_back(corner(k), corner(k + 1));
    }
    return segments;
}

// The summed alpha, to see that no pixels are missing where single pixels may differ.
double inked(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            sum += qAlpha(image.pixel(x, y));
        }
    }
    return sum;
}

// Antialiased edges are covered by area in both, approximated differently on turned edges.
constexpr int engineTolerance = 16;

// Premultiplied channels within the tolerance: what a pixel adds to the picture, which for the faintest edge
// pixels is next to nothing whatever their unpremultiplied colour.
::testing::AssertionResult looksLike(const QImage& actual, const QImage& expected, int tolerance = engineTolerance)
{
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = e.pixel(x, y);
            for (const int shift : { 0, 8, 16, 24 }) {
                const int difference = std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff));
                if (difference > tolerance) {
                    return ::testing::AssertionFailure()
                        << "pixel (" << x << ", " << y << ") is " << QString::number(p, 16).toStdString()
                        << ", expected " << QString::number(q, 16).toStdString();
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(AntialiasedSegments, MatchTheEnginesSquareCappedLines)
{
    struct Case {
        const char* what;
        std::vector<QLineF> segments;
        double width;
    };
    const std::vector<Case> cases {
        { "upright, on pixel edges", { QLineF(10, 20, 50, 20), QLineF(20, 5, 20, 60) }, 2 },
        { "upright, between pixel edges", { QLineF(10.3, 20.6, 50.2, 20.6), QLineF(40.5, 5, 40.5, 60) }, 2 },
        { "turned 30 degrees", { QLineF(8, 8, 8 + 40 * std::cos(M_PI / 6), 8 + 40 * std::sin(M_PI / 6)) }, 2 },
        { "turned 45 degrees", { QLineF(10.2, 10.7, 50.2, 50.7) }, 2 },
        { "a closed outline of twelve", polygon(12, 20, 0.1), 2 },
        { "a closed outline of five", polygon(5, 25, 0.4), 2 },
        { "short segments", { QLineF(10, 10, 11, 10), QLineF(30.4, 30.4, 31.1, 31.3) }, 2 },
        { "a wide halo", polygon(4, 22, M_PI / 4), 4 },
    };
    for (const auto& [what, segments, width] : cases) {
        const QImage expected = byTheEngine(segments, width);
        const QImage drawn = byHand(segments, width);
        EXPECT_TRUE(looksLike(drawn, expected)) << what;
        EXPECT_NEAR(inked(drawn), inked(expected), inked(expected) * 0.04) << what;
    }
}

// The selection box draws a rectangle's outline as its four sides: their caps fill the corners as the engine's
// mitres do. Only the outermost corner pixels, where two caps overlap, come out darker; the box's corner handles
// cover them.
TEST(AntialiasedSegments, ARectanglesSidesLookLikeItsMitredOutline)
{
    for (const double turn : { 0.0, 30.0 }) {
        for (const double width : { 2.0, 4.0 }) {
            const QTransform placed = QTransform().translate(32.2, 31.7).rotate(turn);
            const QPolygonF corners = placed.map(QPolygonF(QRectF(-20, -14, 40, 28)));
            std::vector<QLineF> sides;
            QPainterPath outlinePath(corners[3]);
            for (int k = 0; k < 4; ++k) {
                sides.emplace_back(corners[k], corners[(k + 1) % 4]);
                outlinePath.lineTo(corners[k]);
            }
            QImage expected = blank();
            QImage drawn = byHand(sides, width);
            {
                QPainter painter(&expected);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(QPen(outline, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                painter.drawPath(outlinePath);
            }
            for (QImage* image : { &expected, &drawn }) {
                QPainter painter(image);
                painter.setCompositionMode(QPainter::CompositionMode_Clear);
                painter.setPen(Qt::NoPen);
                painter.setBrush(Qt::black);
                for (int k = 0; k < 4; ++k) {
                    painter.drawEllipse(corners[k], 6.0, 6.0);
                }
            }
            EXPECT_TRUE(looksLike(drawn, expected)) << "turned " << turn << ", width " << width;
        }
    }
}

TEST(AntialiasedSegments, BlendOverWhatIsThereAsTheEngineDoes)
{
    const auto segments = polygon(12, 20, 0.3);
    for (const auto format : { QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32 }) {
        const QImage under = blank(format, QColor(250, 240, 10));
        EXPECT_TRUE(looksLike(byHand(segments, 2, under), byTheEngine(segments, 2, under)));
    }
    QImage translucent = blank();
    translucent.fill(QColor(0, 0, 0, 100));
    QColor halfOutline = outline;
    halfOutline.setAlpha(128);
    QImage expected = translucent;
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(halfOutline, 2, Qt::SolidLine, Qt::SquareCap));
        painter.drawLines(segments.data(), static_cast<int>(segments.size()));
    }
    strokeSegments(translucent, segments, halfOutline, 2, translucent.rect());
    EXPECT_TRUE(looksLike(translucent, expected)) << "a translucent colour";
}

TEST(AntialiasedSegments, ChangeOnlyTheClipAndDrawNothingTheyCannot)
{
    const std::vector<QLineF> across { QLineF(0, 32, 64, 32), QLineF(32, 0, 32, 64) };
    QImage clipped = blank();
    strokeSegments(clipped, across, outline, 2, QRect(10, 10, 20, 30));
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (!QRect(10, 10, 20, 30).contains(x, y)) {
                ASSERT_EQ(clipped.pixel(x, y), 0u) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(qAlpha(clipped.pixel(20, 32)), 200) << "inside the clip";
    for (const QPoint& edge : { QPoint(10, 32), QPoint(29, 32) }) {
        EXPECT_GT(qAlpha(clipped.pixel(edge)), 200) << "the clip's edge pixels " << edge.x() << ", " << edge.y();
    }

    const std::vector<QLineF> nothing { QLineF(20, 20, 20, 20), QLineF(std::nan(""), 3, 40, 40),
        QLineF(-1e9, -5, 1e9, -5) };
    EXPECT_EQ(byHand(nothing, 2), blank()) << "no length, not a number, outside";
    // Far longer than the picture, as a deep zoom makes them: drawn as the part that shows.
    EXPECT_TRUE(looksLike(byHand({ QLineF(-1e9, 10.5, 1e9, 10.5), QLineF(30, -1e7, 30, 1e7) }, 2),
        byHand({ QLineF(-10, 10.5, 80, 10.5), QLineF(30, -10, 30, 80) }, 2), 1));
    EXPECT_EQ(byHand(across, 0), blank()) << "no width";
    QImage other(64, 64, QImage::Format_RGB888);
    other.fill(Qt::white);
    const QImage before = other;
    strokeSegments(other, across, outline, 2, other.rect());
    EXPECT_EQ(other, before) << "a format it does not write";
}

TEST(AntialiasedSegments, ThePaintersWaysGiveTheSamePicture)
{
    const auto segments = polygon(12, 12, 0.2);
    const auto paint = [&](const auto& prepare) {
        QImage image = blank();
        QPainter painter(&image);
        prepare(painter);
        drawSegments(painter, segments, outline, 2);
        return image;
    };
    const QImage straight = paint([](QPainter&) { });
    EXPECT_TRUE(looksLike(straight, byHand(segments, 2), 0)) << "straight onto the image";
    // A clip of the painter's own sends the segments through a layer.
    const QImage layered = paint([](QPainter& painter) { painter.setClipRect(QRect(0, 0, 64, 64)); });
    EXPECT_TRUE(looksLike(layered, straight, 2)) << "through a layer";
    const QImage halfClipped = paint([](QPainter& painter) { painter.setClipRect(QRect(0, 0, 32, 64)); });
    EXPECT_EQ(halfClipped.copy(32, 0, 32, 64), blank().copy(32, 0, 32, 64)) << "the painter's clip holds";
    EXPECT_TRUE(looksLike(halfClipped.copy(0, 0, 32, 64), straight.copy(0, 0, 32, 64), 2));

    // The painter's transform moves the segments and widens them as it would a pen.
    const QImage scaled = paint([](QPainter& painter) {
        painter.translate(-32, -32);
        painter.scale(2, 2);
    });
    std::vector<QLineF> doubled;
    for (const QLineF& segment : segments) {
        doubled.emplace_back(segment.p1() * 2 - QPointF(32, 32), segment.p2() * 2 - QPointF(32, 32));
    }
    EXPECT_TRUE(looksLike(scaled, byHand(doubled, 4), 2)) << "scaled by 2";
}

} // namespace
