#include <PropLibraryView/CKPropLibraryManagerError.hpp>
#include <PropLibraryView/PropLibraryCollectionViewCell.hpp>
#include <PropLibraryView/PropLibraryStore.hpp>
#include <PropLibraryView/PropLibraryViewController.hpp>

#include "AppearanceScreenshots.hpp"
#include "PropStore.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/cloud/FolderDatabase.hpp>
#include <platform/settings/UserDefaults.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/Traits.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QDir>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace prop_library_view;
using prop_library_view::testing::PropStore;
using asset_info::AssetInfo;
using asset_info::AssetParameter;
using asset_info::PropData;
using platform::async::MainQueue;

bool waitFor(const std::function<bool()>& condition)
{
    return MainQueue::runUntil(condition, std::chrono::seconds(30));
}

class PropLibraryScreen : public ::testing::Test {
protected:
    PropLibraryScreen()
        : subscription(subject.subscribe([this](const AssetInfo& info) { published.push_back(info); }))
    {
        // Twelve props, newest last; "cat" files the even ones, "dog" those from 8 on.
        QStringList cats;
        QStringList dogs;
        for (int index = 0; index < 12; ++index) {
            const QString id = QStringLiteral("prop-%1").arg(index, 2, 10, QLatin1Char('0'));
            store.addProp(id, PropStore::colorOf(index), index != 11);
            (index % 2 == 0 ? cats : dogs).push_back(id);
        }
        store.addTag(QStringLiteral("cat"), cats);
        store.addTag(QStringLiteral("dog"), dogs);
        PropLibraryEnvironment environment;
        environment.database = store.database();
        environment.cachesFolder = [this]() -> std::optional<QString> { return caches.path(); };
        manager = CloudKitPropLibraryManager::make(std::move(environment));
        EXPECT_TRUE(waitFor([this] { return manager->allPropIds().size() == 12; }));
    }

    void show(bool embedded, int width = 375)
    {
        screen = std::make_shared<PropLibraryViewController>(
            subject,
            [this] {
                ++closeCalls;
                return platform::async::Promise<void>::resolved();
            },
            *manager, defaults);
        navigation = std::make_shared<platform::ui::NavigationController>(screen);
        root = std::make_shared<platform::ui::ViewController>();
        auto* layout = new QVBoxLayout(root->view());
        layout->setContentsMargins(0, 0, 0, 0);
        host.setRootViewController(root);
        host.resize(width, 640);
        ASSERT_TRUE(platform::testing::showActive(host));
        if (embedded) {
            root->embedChild(navigation, root->view());
        } else {
            root->present(navigation, false);
        }
        ASSERT_TRUE(waitFor([this] { return grid()->collectionView()->isVisible(); }));
    }

    [[nodiscard]] PropLibraryCollectionViewController* grid() const
    {
        return screen->propLibraryCollectionViewController().get();
    }

    void clickItem(int index)
    {
        auto* view = grid()->collectionView();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->frameOfItem(index).center());
    }

    // The screen in both appearances once the fourth thumbnail shows, as `name`-light.png and `name`-dark.png.
    void saveScreenshots(const QString& name)
    {
        for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
            const platform::ui::testing::AppearanceScope scope(appearance);
            QCoreApplication::processEvents();
            waitFor([this] {
                const auto* cell = grid()->cellForItem(3);
                return cell != nullptr && !cell->image().isNull();
            });
            host.grab().toImage().save(platform::testing::artifactPath(
                name + (appearance == platform::ui::Appearance::light ? "-light.png" : "-dark.png")));
        }
    }
    QTemporaryDir caches;
    QTemporaryDir settings;
    platform::settings::UserDefaults defaults { QDir(settings.path()).filePath("defaults.ini") };
    PropStore store;
    std::shared_ptr<CloudKitPropLibraryManager> manager;
    platform::reactive::PublishSubject<AssetInfo> subject;
    std::vector<AssetInfo> published;
    platform::reactive::Disposable subscription;
    int closeCalls = 0;
    platform::ui::WindowHost host;
    std::shared_ptr<platform::ui::ViewController> root;
    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<PropLibraryViewController> screen;
};

TEST_F(PropLibraryScreen, TypedTagsApplyWhenEditingEndsAndAClickPublishesTheProp)
{
    show(false);
    EXPECT_EQ(screen->searchBar()->placeholderText(), QStringLiteral("filter with space-separated tags"));
    EXPECT_EQ(grid()->collectionView()->numberOfItems(), 12);
    EXPECT_EQ(grid()->collectionView()->layout().itemSize, QSize(91, 91)) << "375 points: four columns of 91";
    EXPECT_EQ(grid()->collectionView()->layout().sectionInsets, QMargins(2, 2, 2, 2));
    ASSERT_TRUE(waitFor([this] {
        const auto* cell = grid()->cellForItem(0);
        return cell != nullptr && !cell->image().isNull();
    }));
    EXPECT_EQ(grid()->cellForItem(0)->propId(), QStringLiteral("prop-00"));

    QTest::keyClicks(screen->searchBar(), QStringLiteral("Cat  DOG"));
    EXPECT_EQ(manager->searchTags(), QStringList {}) << "typing alone changes nothing";
    QTest::keyClick(screen->searchBar(), Qt::Key_Return);
    EXPECT_EQ(manager->searchString(), QStringLiteral("cat  dog"));
    EXPECT_EQ(manager->searchTags(), (QStringList { "cat", "dog" }));
    ASSERT_TRUE(waitFor([this] { return manager->propCount() == 12 && grid()->collectionView()->numberOfItems() == 12; }));
    EXPECT_EQ(manager->propIds().front(), QStringLiteral("prop-11")) << "descending";

    saveScreenshots(QStringLiteral("prop-library"));

    clickItem(1);
    ASSERT_TRUE(waitFor([this] { return !published.empty(); }));
    EXPECT_EQ(published[0],
        (AssetInfo { asset_info::AssetType::propLibrary,
            { AssetParameter::propId("legacy-prop-10"), AssetParameter::propData(PropData::data("payload of prop-10")) } }));
    ASSERT_TRUE(waitFor([this] { return root->presentedViewController() == nullptr; })) << "presented: closes";
    EXPECT_EQ(defaults.string(PropLibraryViewController::searchStringKey), QStringLiteral("cat  dog"))
        << "remembered when the screen goes";
}

TEST_F(PropLibraryScreen, AFailedFetchPublishesNothingButThePresentedScreenStillCloses)
{
    show(false);
    // prop-11 has no payload.
    clickItem(11);
    ASSERT_TRUE(waitFor([this] { return root->presentedViewController() == nullptr; }));
    EXPECT_TRUE(published.empty());
}

TEST_F(PropLibraryScreen, EmbeddedPicksStayOpenAndTheRememberedSearchComesBack)
{
    defaults.setString(PropLibraryViewController::searchStringKey, QStringLiteral("dog"));
    show(true);
    EXPECT_EQ(screen->searchBar()->text(), QStringLiteral("dog"));
    EXPECT_EQ(manager->searchTags(), QStringList { "dog" });
    ASSERT_TRUE(waitFor([this] { return grid()->collectionView()->numberOfItems() == 6; }));
    grid()->collectionView()->setFocus();
    // The first key makes the first item current (prop-11, which has no payload); the next moves on.
    platform::testing::keyClickActive(grid()->collectionView(), Qt::Key_Down);
    platform::testing::keyClickActive(grid()->collectionView(), Qt::Key_Right);
    platform::testing::keyClickActive(grid()->collectionView(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return !published.empty(); }));
    EXPECT_EQ(published[0].parameters[0], AssetParameter::propId("legacy-prop-09"));
    EXPECT_EQ(closeCalls, 0);
    EXPECT_TRUE(screen->view()->isVisible());
    EXPECT_EQ(screen->closeButton()->text(), QStringLiteral("Done"));
    platform::testing::keyClickActive(grid()->collectionView(), Qt::Key_Escape);
    EXPECT_EQ(closeCalls, 1);

    // Emptied and left: the empty string is remembered, and the next visit shows everything.
    screen->searchBar()->clear();
    screen->updateSearchString(screen->searchBar()->text());
    EXPECT_EQ(manager->propIds(), manager->allPropIds());
    navigation->unembedFromParent();
    EXPECT_EQ(defaults.string(PropLibraryViewController::searchStringKey), QString(""));

    // No search string at all: leaving removes the key.
    defaults.remove(PropLibraryViewController::searchStringKey);
    show(true);
    EXPECT_FALSE(manager->searchString());
    EXPECT_EQ(manager->propIds(), manager->allPropIds());
    defaults.setString(PropLibraryViewController::searchStringKey, QStringLiteral("stale"));
    navigation->unembedFromParent();
    EXPECT_FALSE(defaults.string(PropLibraryViewController::searchStringKey));
}

TEST_F(PropLibraryScreen, TheColumnsFitTheWidthTheItemsHaveWheneverItChanges)
{
    const auto everyItemShowsWhole = [this] {
        const auto* view = grid()->collectionView();
        for (int index = 0; index < view->numberOfItems(); ++index) {
            const QRect frame = view->frameOfItem(index);
            EXPECT_GE(frame.left(), 0) << index;
            EXPECT_LE(frame.right(), view->viewport()->width() - 1) << index << " under the scroll bar or cut off";
        }
    };
    show(true, 375);
    EXPECT_EQ(grid()->collectionView()->layout().itemSize, QSize(91, 91));
    everyItemShowsWhole();
    host.resize(420, 640);
    ASSERT_TRUE(waitFor([this] { return grid()->collectionView()->layout().itemSize == QSize(102, 102); }));
    everyItemShowsWhole();
    host.resize(768, 640);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid()->traitCollection().horizontalSizeClass, platform::ui::SizeClass::regular);
    EXPECT_EQ(grid()->collectionView()->layout().itemSize, QSize(93, 93)) << "768 points: eight columns of 93";
    EXPECT_EQ(grid()->collectionView()->layout().sectionInsets.left(), 5);
    // Narrower again within the same size class (the side panel of a window that shrank): the columns follow.
    host.resize(640, 640);
    ASSERT_TRUE(waitFor([this] { return grid()->collectionView()->layout().itemSize == QSize(104, 104); }));
    everyItemShowsWhole();
    // Low enough that the items run past the bottom: the columns leave room for the scroll bar.
    host.resize(375, 300);
    ASSERT_TRUE(waitFor([this] {
        const auto* view = grid()->collectionView();
        const int side = common::ChooserGridView::squareColumns(view->viewport()->width()).side;
        return view->verticalScrollBar()->isVisible() && view->viewport()->width() < 375
            && view->layout().itemSize == QSize(side, side);
    }));
    everyItemShowsWhole();
    saveScreenshots(QStringLiteral("prop-library-scrolling"));
}

// The starter set that comes with the application, seeded into an empty data folder: a fresh machine.
class StarterSetScreen : public PropLibraryScreen {
protected:
    StarterSetScreen()
    {
        const QString folder = QDir(data.path()).filePath(QStringLiteral("PropLibrary"));
        EXPECT_TRUE(PropLibraryStore::seed(PropLibraryStore::starterSet(), folder));
        PropLibraryEnvironment environment;
        environment.database = std::make_shared<platform::cloud::FolderDatabase>(folder);
        environment.cachesFolder = [this]() -> std::optional<QString> { return caches.path(); };
        manager = CloudKitPropLibraryManager::make(std::move(environment));
        EXPECT_TRUE(waitFor([this] { return manager->allPropIds().size() == starterIds.size(); }));
    }

    const QStringList starterIds { "starter-star", "starter-heart", "starter-sun", "starter-cloud", "starter-tree",
        "starter-balloons" };
    QTemporaryDir data;
};

TEST_F(StarterSetScreen, ListsItsPropsWithThumbnailsFiltersByTagAndPublishesAReadablePayload)
{
    EXPECT_EQ(manager->allPropIds(), starterIds) << "listed by date";
    show(false);
    ASSERT_TRUE(waitFor([this] {
        for (int index = 0; index < starterIds.size(); ++index) {
            const auto* cell = grid()->cellForItem(index);
            if (cell == nullptr || cell->image().isNull()) {
                return false;
            }
        }
        return true;
    })) << "every thumbnail loads";
    EXPECT_TRUE(QFileInfo::exists(QDir(caches.path()).filePath("PropThumbnails/starter-sun"))) << "and is cached";
    const QImage sun = grid()->cellForItem(2)->image();
    EXPECT_GT(qAlpha(sun.pixel(sun.rect().center())), 200) << "a drawn picture, not an empty one";

    QTest::keyClicks(screen->searchBar(), QStringLiteral("Sky"));
    QTest::keyClick(screen->searchBar(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return grid()->collectionView()->numberOfItems() == 4; }));
    EXPECT_EQ(manager->propIds(), (QStringList { "starter-sun", "starter-star", "starter-cloud", "starter-balloons" }));
    saveScreenshots(QStringLiteral("prop-library-starter-set"));

    // The balloons: a composition whose second layer refers to the first one's clip.
    clickItem(3);
    ASSERT_TRUE(waitFor([this] { return !published.empty(); }));
    ASSERT_EQ(published[0].parameters.size(), 2U);
    EXPECT_EQ(published[0].parameters[0].kind(), AssetParameter::Kind::propId);
    const auto* prop = published[0].parameters[1].payloadIf<PropData>();
    ASSERT_NE(prop, nullptr);
    ASSERT_NE(prop->bytes(), nullptr);
    EXPECT_TRUE(prop->bytes()->startsWith(QByteArray("\x00\x66", 2))) << "a composition record";
}

TEST(PropLibraryStoreSeed, CopiesTheStarterSetWithoutReplacingAnything)
{
    QTemporaryDir source;
    QTemporaryDir target;
    QDir(source.path()).mkpath("a");
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QDir(source.path()).filePath("a/record.json"), "new");
    write(QDir(source.path()).filePath("subscriptions.json"), "[]");
    QDir(target.path()).mkpath("a");
    write(QDir(target.path()).filePath("a/record.json"), "mine");
    EXPECT_TRUE(PropLibraryStore::seed(source.path(), target.path()));
    QFile kept(QDir(target.path()).filePath("a/record.json"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo::exists(QDir(target.path()).filePath("subscriptions.json")));
}

} // namespace
