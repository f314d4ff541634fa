#include "GalleryFixture.hpp"

#include "AppearanceScreenshots.hpp"

#include <platform/testing/ImageCompare.hpp>

#include <QMenu>
#include <QPainter>

namespace {

using namespace gallery_view;
using namespace gallery_view::testing;

class GalleryScreenshots : public GalleryFixture {
protected:
    void storeProjects(int count)
    {
        for (int index = storedCount_; index < storedCount_ + count; ++index) {
            QImage picture(230, 70, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv((index * 37) % 360, 120, 220));
            storeProject(QStringLiteral("Project %1").arg(index + 1), QStringLiteral("beach summer %1").arg(index),
                index % 3 == 2 ? std::nullopt : std::optional(corvale_test::pngBytes(picture)));
        }
        storedCount_ += count;
    }

    // The window in both appearances, written as "<name>-light.png" and "<name>-dark.png".
    void capture(const QString& name, const std::function<void()>& arrange = {})
    {
        for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
            const platform::ui::testing::AppearanceScope scope(appearance);
            QCoreApplication::processEvents();
            if (arrange) {
                arrange();
            }
            QCoreApplication::processEvents();
            const QImage image = host.grab().toImage();
            const bool light = appearance == platform::ui::Appearance::light;
            ASSERT_TRUE(image.save(platform::testing::artifactPath(name + (light ? "-light.png" : "-dark.png"))));
        }
    }

    platform::ui::ManualAnimationClock clock;

private:
    int storedCount_ = 0;
};

TEST_F(GalleryScreenshots, ZeroOneAndTwelveProjectsAtTwoWidths)
{
    int stored = 0;
    for (const int count : { 0, 1, 12 }) {
        storeProjects(count - stored);
        stored = count;
        for (const int width : { 1024, 375 }) {
            show(QSize(width, 700));
            EXPECT_EQ(static_cast<int>(collection().filteredDocuments().size()), count);
            capture(QStringLiteral("gallery-%1-projects-%2").arg(count).arg(width));
            host.setRootViewController(nullptr);
            gallery.reset();
        }
    }
}

TEST_F(GalleryScreenshots, AnOpenCardTheMenuAndTheProgressScreen)
{
    storeProjects(4);
    show(QSize(1024, 600));
    capture(QStringLiteral("gallery-open-card"), [this] {
        GalleryCollectionViewCell* cell = collection().cellForItem(1);
        if (cell->offset() == 0) {
            QTest::mouseClick(cell->moreButton(), Qt::LeftButton);
            clock.runUntilIdle();
        }
    });
    capture(QStringLiteral("gallery-menu"), [this] {
        if (!gallery->presentedMenu()) {
            gallery->showNewProjectMenu();
        }
        waitFor([this] { return gallery->presentedMenu()->isVisible(); });
    });
    // The menu is a window of its own: grab it over the window's picture.
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        QCoreApplication::processEvents();
        QImage image = host.grab().toImage();
        QPainter painter(&image);
        QMenu* menu = gallery->presentedMenu();
        painter.drawImage(host.mapFromGlobal(menu->pos()), menu->grab().toImage());
        painter.end();
        const bool light = appearance == platform::ui::Appearance::light;
        ASSERT_TRUE(image.save(platform::testing::artifactPath(
            QStringLiteral("gallery-menu") + (light ? "-light.png" : "-dark.png"))));
    }
    gallery->presentedMenu()->close();

    capture(QStringLiteral("gallery-export-progress"), [this] {
        if (!presented()) {
            gallery->exportProject(collection().filteredDocuments()[0].id(), nullptr, [] {});
            // Held here: the export's result waits for the main queue.
            clock.advance(std::chrono::seconds(1));
        }
    });
}

} // namespace
