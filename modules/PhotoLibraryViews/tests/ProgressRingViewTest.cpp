#include <PhotoLibraryViews/PhotoLibraryAssetCollectionViewCell.hpp>
#include <PhotoLibraryViews/ProgressRingView.hpp>

#include "AppearanceScreenshots.hpp"

#include <platform/testing/ImageCompare.hpp>

#include <QPainter>

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

using namespace photo_library_views;

enum class Expected { white, clear, edge };

// What a pixel of a 40-point ring at scale 2 should be, worked out from the geometry: outside the 20-point
// disc clear, in the 3-point ring white, inside it white exactly in the `progress` share of the turn clockwise
// from twelve o'clock. Pixels within a pixel of a border are not judged.
Expected expectedPixel(float progress, int x, int y)
{
    constexpr double scale = 2;
    const double dx = (x + 0.5) / scale - 20;
    const double dy = (y + 0.5) / scale - 20;
    const double distance = std::hypot(dx, dy);
    const double slack = 1 / scale;
    if (std::abs(distance - 20) < slack || std::abs(distance - 17) < slack) {
        return Expected::edge;
    }
    if (distance > 20) {
        return Expected::clear;
    }
    if (distance > 17) {
        return Expected::white;
    }
    if (progress == 0) {
        return Expected::clear;
    }
    // Clockwise from twelve o'clock on screen, in turns.
    const double turn = std::fmod(std::atan2(dx, -dy) / (2 * std::numbers::pi) + 1, 1);
    double share = std::fmod(static_cast<double>(progress), 1.0);
    if (share < 0) {
        share += 1;
    }
    if (progress >= 1 && share < 1e-6) {
        share = 1;
    }
    const double margin = slack / std::max(distance, 1.0) / (2 * std::numbers::pi);
    if (distance < 1.5 || std::abs(turn - share) < margin || turn < margin || 1 - turn < margin) {
        return Expected::edge;
    }
    return turn < share ? Expected::white : Expected::clear;
}

TEST(ProgressRingViewTest, DrawsTheRingAndTheDoneSectorClockwiseFromTwelve)
{
    for (const float progress : { 0.0F, 0.25F, 0.5F, 1.0F, -0.5F, 1.5F }) {
        SCOPED_TRACE(progress);
        const QImage ring = ProgressRingView::render(progress, 40, 2);
        ASSERT_EQ(ring.size(), QSize(80, 80));
        int judged = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 80; ++x) {
                const Expected expected = expectedPixel(progress, x, y);
                if (expected == Expected::edge) {
                    continue;
                }
                ++judged;
                const QColor colour = ring.pixelColor(x, y);
                if (expected == Expected::white) {
                    ASSERT_EQ(colour, QColor(Qt::white)) << x << "," << y;
                } else {
                    ASSERT_EQ(colour.alpha(), 0) << x << "," << y;
                }
            }
        }
        EXPECT_GT(judged, 5000);
    }
}

TEST(ProgressRingViewTest, ReusedCellsHideTheRingAndKeepItWherePlaced)
{
    PhotoLibraryAssetCollectionViewCell cell(QRect(0, 0, 90, 90));
    ProgressRingView* ring = cell.progressView();
    EXPECT_TRUE(ring->isHidden());
    EXPECT_EQ(ring->geometry(), QRect(25, 25, 40, 40));
    ring->progress = 0.6F;
    ring->show();
    cell.prepareForReuse();
    EXPECT_TRUE(ring->isHidden());
    EXPECT_EQ(ring->progress, 0.0F);
    cell.show();
    cell.resize(120, 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(ring->geometry(), QRect(25, 25, 40, 40));
    EXPECT_EQ(cell.contentView()->size(), QSize(120, 120));
}

TEST(ProgressRingViewTest, Screenshots)
{
    const std::vector<float> progresses { 0.0F, 0.25F, 0.5F, 0.75F, 1.0F };
    const QColor top(40, 110, 160);
    const QColor bottom(200, 150, 60);
    const auto [light, dark] = platform::ui::testing::writeScreenshots(
        QStringLiteral("photo-library-rings"),
        [&](QWidget& window) {
            int x = 10;
            for (const float progress : progresses) {
                auto* cell = new PhotoLibraryAssetCollectionViewCell(QRect(x, 10, 90, 90), &window);
                QImage thumbnail(90, 90, QImage::Format_RGB32);
                QPainter painter(&thumbnail);
                painter.fillRect(thumbnail.rect(), top);
                painter.fillRect(QRect(0, 45, 90, 45), bottom);
                painter.end();
                cell->contentView()->setContents(thumbnail);
                cell->progressView()->progress = progress;
                cell->progressView()->show();
                x += 92;
            }
            return &window;
        },
        QSize(480, 110));
    for (const QImage* shown : { &light, &dark }) {
        for (std::size_t i = 0; i < progresses.size(); ++i) {
            SCOPED_TRACE(progresses[i]);
            // The ring's middle in the middle of its cell.
            const int x = 10 + 92 * static_cast<int>(i) + 45;
            const int y = 55;
            EXPECT_TRUE(platform::testing::pixelMatches(*shown, x, y - 19, Qt::white, 10)) << "the ring";
            // An eighth of a turn past twelve o'clock and five eighths, inside the ring: white once done,
            // the thumbnail before.
            EXPECT_TRUE(platform::testing::pixelMatches(
                *shown, x + 7, y - 7, progresses[i] >= 0.25F ? QColor(Qt::white) : top, 10));
            EXPECT_TRUE(platform::testing::pixelMatches(
                *shown, x - 8, y + 7, progresses[i] >= 0.75F ? QColor(Qt::white) : bottom, 10));
            EXPECT_TRUE(platform::testing::pixelMatches(*shown, x - 40, y - 40, top, 10)) << "the thumbnail";
        }
    }
}

} // namespace
