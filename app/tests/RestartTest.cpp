#include "App/ActivityFile.hpp"

#include "AppTestSupport.hpp"
#include "ApplicationOfItsOwn.hpp"
#include "ProjectValues.hpp"

#include <AppFeature/MainNavigationController.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/ComposerViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <ProjectView/ProjectViewController.hpp>

#include <AppSettings/AppSettings.hpp>
#include <Common/Names.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <Worker/ProjectDocuments.hpp>

#include <platform/files/StandardFolders.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/NavigationController.hpp>

#include "AppearanceScreenshots.hpp"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using platform::ui::ViewController;
namespace keys = common::StateRestorationKey;

// Where the first run tells the second which project it left open.
QString expectedProjectFile()
{
    return QDir(qEnvironmentVariable(app_test::homeVariable)).filePath(QStringLiteral("expected-project.txt"));
}

// The window as the screen shows it (the editor's canvas is drawn on the GPU, which a widget grab leaves out), in
// both appearances.
void writeScreenshots(QWidget& window, const QString& name)
{
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        // Pushes and pops slide for a moment; the picture is taken once they rest.
        QTest::qWait(800);
        QCoreApplication::processEvents();
        const QImage image = platform::testing::screenPixels(window);
        const bool light = appearance == platform::ui::Appearance::light;
        EXPECT_FALSE(image.isNull());
        image.save(platform::testing::artifactPath(name + (light ? "-light.png" : "-dark.png")));
    }
}

std::vector<std::string> stackOf(const platform::ui::NavigationController& navigation)
{
    std::vector<std::string> names;
    for (const auto& screen : navigation.viewControllers()) {
        if (dynamic_cast<const gallery_view::GalleryViewController*>(screen.get())) {
            names.emplace_back("gallery");
        } else if (dynamic_cast<const project_view::ProjectViewController*>(screen.get())) {
            names.emplace_back("project view");
        } else if (dynamic_cast<const composer_view::ComposerViewController*>(screen.get())) {
            names.emplace_back("editor");
        } else {
            names.emplace_back(screen->metaObject()->className());
        }
    }
    return names;
}

TEST(Restart, TheEditorOverTheProjectViewComesBackOnTheSameProjectAfterQuitting)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(app_test::passesInProcessOfItsOwn(QStringLiteral("RestartFirstRun.*"), home.path()));
    EXPECT_TRUE(app_test::passesInProcessOfItsOwn(QStringLiteral("RestartSecondRun.*"), home.path()));
}

TEST(RestartFirstRun, OpensAProjectsEditorOverItsProjectViewAndQuitsWithCtrlQ)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by Restart in a process of its own";
    }
    const app_test::ApplicationOfItsOwn application;
    app::MainWindow& window = application.window();
    app_feature::MainNavigationController& navigation = application.navigation();
    gallery_view::GalleryViewController& gallery = application.gallery();
    // The very first start greets the user; "later" leaves the gallery.
    ASSERT_TRUE(application.showPastTheWelcome());
    writeScreenshots(window, QStringLiteral("app-gallery"));

    // A new project opens in the editor at once; going back shows the gallery again.
    platform::testing::keyClickActive(gallery.view(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(app_test::waitFor([&] { return stackOf(navigation) == std::vector<std::string> { "gallery", "editor" }; }))
        << ::testing::PrintToString(stackOf(navigation));
    writeScreenshots(window, QStringLiteral("app-new-project-editor"));
    auto* editor = dynamic_cast<composer_view::ComposerViewController*>(navigation.topViewController());
    platform::ui::Button* back = editor->upperToolViewController().backButton();
    ASSERT_TRUE(app_test::waitFor([&] { return back->isVisible() && back->isEnabled(); }));
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(app_test::waitFor([&] { return stackOf(navigation) == std::vector<std::string> { "gallery" }; }));

    // A stored project: its card's "Project View", then the project view's "Edit".
    model::CompositionDocument document = worker::newProject(app_settings::AppSettings::shared());
    document.title = QStringLiteral("Restart");
    persistent_store::PersistentStore& store = persistent_store::PersistentStore::shared();
    const model::GalleryDocument entry(QUuid::createUuid(), false, QDateTime::currentDateTimeUtc(), document.title, {}, {});
    store.insertGalleryDocument(entry, document, persistent_store_test::inputsFor(document.composition),
        store.mainStoreIdentifier());
    gallery.galleryCollectionViewController().reloadGalleryDocuments();
    gallery.galleryCollectionViewController().applyFilter();
    QCoreApplication::processEvents();
    gallery_view::GalleryCollectionViewCell* cell = gallery.galleryCollectionViewController().cellForItem(0);
    ASSERT_NE(cell, nullptr);
    writeScreenshots(window, QStringLiteral("app-gallery-with-project"));
    QTest::mouseClick(cell->moreButton(), Qt::LeftButton);
    // The card slides aside to uncover its buttons; they take clicks once it rests.
    double lastOffset = 0;
    ASSERT_TRUE(app_test::waitFor([&] {
        const double offset = cell->offset();
        const bool resting = offset != 0 && offset == lastOffset;
        lastOffset = offset;
        QTest::qWait(50);
        return resting;
    }));
    QTest::mouseClick(cell->viewButton(), Qt::LeftButton);
    ASSERT_TRUE(app_test::waitFor([&] {
        return stackOf(navigation) == std::vector<std::string> { "gallery", "project view" };
    })) << ::testing::PrintToString(stackOf(navigation));
    auto* projectView = dynamic_cast<project_view::ProjectViewController*>(navigation.topViewController());
    ASSERT_TRUE(app_test::waitFor([&] { return projectView->editButton()->isVisible(); }));
    QTest::mouseClick(projectView->editButton(), Qt::LeftButton);
    ASSERT_TRUE(app_test::waitFor([&] {
        return stackOf(navigation) == std::vector<std::string> { "gallery", "project view", "editor" };
    })) << ::testing::PrintToString(stackOf(navigation));
    writeScreenshots(window, QStringLiteral("app-editor-over-project-view"));

    QFile expected(expectedProjectFile());
    ASSERT_TRUE(expected.open(QIODevice::WriteOnly));
    expected.write(document.composition.id().toByteArray());
    expected.close();

    QTimer::singleShot(0, &window, [&window] { platform::testing::keyClickActive(&window, Qt::Key_Q, Qt::ControlModifier); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    const std::optional<app_feature::UserActivity> saved = app::readActivityFile(
        QDir(platform::files::applicationSupportFolder()).filePath(QStringLiteral("activity.json")));
    ASSERT_TRUE(saved.has_value()) << "quitting saves the open screens";
    EXPECT_EQ(saved->userInfo->value(QString(keys::isComposerViewOpen)), QVariant(true));
    EXPECT_EQ(saved->userInfo->value(QString(keys::isProjectViewOpen)), QVariant(true));
}

TEST(RestartSecondRun, ShowsTheSameStackOnTheSameProject)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by Restart in a process of its own";
    }
    QFile expected(expectedProjectFile());
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    const QUuid compositionId(expected.readAll());

    const app_test::ApplicationOfItsOwn application;
    app::MainWindow& window = application.window();
    app_feature::MainNavigationController& navigation = application.navigation();
    EXPECT_EQ(stackOf(navigation), (std::vector<std::string> { "gallery", "project view", "editor" }));
    const auto& stack = navigation.viewControllers();
    ASSERT_EQ(stack.size(), 3U);
    const auto* projectView = dynamic_cast<const project_view::ProjectViewController*>(stack[1].get());
    const auto* editor = dynamic_cast<const composer_view::ComposerViewController*>(stack[2].get());
    ASSERT_NE(projectView, nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(projectView->compositionDocument().composition.id(), compositionId);
    EXPECT_EQ(editor->viewModel()->document().composition.id(), compositionId);
    EXPECT_EQ(editor->storeIdentifier(), persistent_store::PersistentStore::shared().mainStoreIdentifier());
    ASSERT_TRUE(platform::testing::showActive(window));
    writeScreenshots(window, QStringLiteral("app-restored"));
}

// A tutorial project lives in a temporary store of its own; quitting with it open keeps that store for the restart.
TEST(Restart, ATutorialProjectsEditorComesBackOnItsTemporaryStoreAfterQuitting)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(app_test::passesInProcessOfItsOwn(QStringLiteral("RestartTutorialFirstRun.*"), home.path()));
    EXPECT_TRUE(app_test::passesInProcessOfItsOwn(QStringLiteral("RestartTutorialSecondRun.*"), home.path()));
}

TEST(RestartTutorialFirstRun, OpensATemporaryProjectsEditorAndQuitsWithCtrlQ)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by Restart in a process of its own";
    }
    const app_test::ApplicationOfItsOwn application;
    app::MainWindow& window = application.window();
    app_feature::MainNavigationController& navigation = application.navigation();
    ASSERT_TRUE(application.showPastTheWelcome());

    persistent_store::PersistentStore& store = persistent_store::PersistentStore::shared();
    const QString temporary = store.openStore();
    model::CompositionDocument document = worker::newProject(app_settings::AppSettings::shared());
    document.title = QStringLiteral("Tutorial");
    store.insertCompositionDocument(document, persistent_store_test::inputsFor(document.composition), temporary);
    navigation.openComposer(document);
    ASSERT_TRUE(app_test::waitFor([&] { return stackOf(navigation) == std::vector<std::string> { "gallery", "editor" }; }))
        << ::testing::PrintToString(stackOf(navigation));
    const QString container = store.containerName(temporary);

    QFile expected(expectedProjectFile());
    ASSERT_TRUE(expected.open(QIODevice::WriteOnly));
    expected.write(document.composition.id().toByteArray() + '\n' + container.toUtf8());
    expected.close();

    QTimer::singleShot(0, &window, [&window] { platform::testing::keyClickActive(&window, Qt::Key_Q, Qt::ControlModifier); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    const std::optional<app_feature::UserActivity> saved = app::readActivityFile(
        QDir(platform::files::applicationSupportFolder()).filePath(QStringLiteral("activity.json")));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->userInfo->value(QString(keys::persistentContainerName)), QVariant(container));
}

TEST(RestartTutorialSecondRun, ShowsTheEditorOnTheReopenedTemporaryStore)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by Restart in a process of its own";
    }
    QFile expected(expectedProjectFile());
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = expected.readAll().split('\n');
    ASSERT_EQ(lines.size(), 2);
    const QUuid compositionId(lines[0]);
    const QString container = QString::fromUtf8(lines[1]);

    const app_test::ApplicationOfItsOwn application;
    app_feature::MainNavigationController& navigation = application.navigation();
    EXPECT_EQ(stackOf(navigation), (std::vector<std::string> { "gallery", "editor" }));
    const auto* editor = dynamic_cast<const composer_view::ComposerViewController*>(navigation.topViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->viewModel()->document().composition.id(), compositionId);
    EXPECT_TRUE(editor->isProjectTemporary());
    persistent_store::PersistentStore& store = persistent_store::PersistentStore::shared();
    EXPECT_NE(editor->storeIdentifier(), store.mainStoreIdentifier());
    EXPECT_EQ(store.containerName(editor->storeIdentifier()), container) << "the same container, reopened by its name";
}

} // namespace
