// Writing the open project: the store's steps, the gallery picture and the notices, and what a failure does.
#include "ComposerFixtures.hpp"
#include "EditorStage.hpp"

#include <ComposerView/ApplicationLifecycle.hpp>
#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ProjectSaving.hpp>

#include <Common/Names.hpp>
#include <Common/NotificationCenter.hpp>

#include <Camera/Camera.hpp>

#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QAbstractButton>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

using composer_view::ComposerViewController;
using composer_view::ProjectSavingServices;
using composer_view_model::ComposerStateMutation;
using composer_view_test::EditorStage;
using composer_view_test::GeneratedProject;

// A store that records its steps and fails where told.
struct FakeStore {
    std::vector<QString> steps;
    std::optional<model::GalleryDocument> gallery
        = model::GalleryDocument(QUuid::createUuid(), false, QDateTime(), std::nullopt, std::nullopt, std::nullopt);
    bool failsWrite = false;
    bool failsGalleryWrite = false;
    bool failsSave = false;
    bool failsThumbnail = false;
    std::optional<model::CompositionDocument> written;
    std::optional<QByteArray> storedThumbnail;
    common::NotificationCenter center;

    ProjectSavingServices services()
    {
        ProjectSavingServices services;
        services.writeDocument = [this](const model::CompositionDocument& document) {
            steps.push_back(QStringLiteral("write"));
            if (failsWrite) {
                throw std::runtime_error("disk full");
            }
            written = document;
        };
        services.galleryDocument = [this](const model::CompositionDocument&) { return gallery; };
        services.writeGalleryDocument = [this](const model::GalleryDocument& written) {
            steps.push_back(QStringLiteral("write gallery"));
            if (failsGalleryWrite) {
                throw std::runtime_error("gallery gone");
            }
            storedThumbnail = written.thumbnailData;
        };
        services.saveStore = [this](const QString& identifier) {
            steps.push_back(QStringLiteral("save ") + identifier);
            return !failsSave;
        };
        services.removeStore = [this](const QString& identifier) { steps.push_back(QStringLiteral("remove ") + identifier); };
        services.discardChanges
            = [this](const QString& identifier) { steps.push_back(QStringLiteral("discard ") + identifier); };
        services.makeThumbnailData = [this](const model::CompositionDocument&) {
            if (failsThumbnail) {
                return platform::async::Promise<QByteArray>::rejected(std::runtime_error("no picture"));
            }
            return platform::async::Promise<QByteArray>::resolved(QByteArrayLiteral("picture"));
        };
        services.notificationCenter = &center;
        return services;
    }
};

struct Posts {
    std::vector<common::Notification> received;
    // The store's last step when each notice went out.
    std::vector<QString> afterStep;
    platform::reactive::DisposeBag bag;

    explicit Posts(FakeStore& store)
    {
        for (const auto* name :
            { &common::NotificationName::elementDocumentEdited, &common::NotificationName::galleryThumbnailUpdated }) {
            store.center.notifications(*name)
                .subscribe([this, &store](const common::Notification& notification) {
                    received.push_back(notification);
                    afterStep.push_back(store.steps.empty() ? QString() : store.steps.back());
                })
                .disposed(bag);
        }
    }
    [[nodiscard]] std::vector<QString> names() const
    {
        std::vector<QString> names;
        for (const auto& each : received) {
            names.push_back(each.name);
        }
        return names;
    }
};

std::optional<QString> saved(FakeStore& store, bool postsNotifications)
{
    std::optional<std::optional<QString>> outcome;
    composer_view::saveProject(composer_view_test::emptyDocument(), QStringLiteral("main"), postsNotifications,
        store.services())
        .then([&outcome](const std::optional<QString>& failure) { outcome = failure; });
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&outcome] { return outcome.has_value(); }, std::chrono::seconds(20)));
    platform::async::MainQueue::drain();
    return outcome.value_or(QStringLiteral("never settled"));
}

const QString edited = common::NotificationName::elementDocumentEdited.toString();
const QString thumbnail = common::NotificationName::galleryThumbnailUpdated.toString();

const QString failedInEditor = QStringLiteral(
    "This project could not be saved. Your latest changes stay here while you keep editing, and saving them is tried "
    "again. If you leave now, the project stays as it was last saved and your latest changes will be lost.");

std::vector<QMessageBox*> visibleAlerts()
{
    std::vector<QMessageBox*> shown;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            shown.push_back(box);
        }
    }
    return shown;
}

std::vector<QString> buttonTexts(const QMessageBox& alert)
{
    std::vector<QString> texts;
    for (const QAbstractButton* button : alert.buttons()) {
        texts.push_back(button->text());
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

void click(QMessageBox& alert, const QString& text)
{
    for (QAbstractButton* button : alert.buttons()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "the alert has no button " << text.toStdString();
}

bool runUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(20))
{
    return platform::async::MainQueue::runUntil(
        [&condition] {
            QApplication::processEvents();
            return condition();
        },
        limit);
}

qsizetype countOf(const std::vector<QString>& steps, const QString& step)
{
    return std::count(steps.begin(), steps.end(), step);
}

TEST(ProjectSavingTest, LeavingPostsTheEditFirstAndThePictureOnceSaved)
{
    FakeStore store;
    Posts posts(store);
    EXPECT_EQ(saved(store, true), std::nullopt);
    EXPECT_EQ(store.steps, (std::vector<QString> { "write", "write gallery", "save main" }));
    ASSERT_EQ(posts.names(), (std::vector<QString> { edited, thumbnail }));
    EXPECT_EQ(posts.afterStep, (std::vector<QString> { "save main", "save main" }))
        << "the gallery hears of nothing the store has not committed";
    EXPECT_EQ(posts.received[1].userInfo.value(QString(common::galleryDocumentIdKey)).toUuid(), store.gallery->id());
    EXPECT_EQ(posts.received[1].userInfo.value(QString(common::galleryDocumentThumbnailDataKey)).toByteArray(),
        QByteArrayLiteral("picture"));
    EXPECT_TRUE(posts.received[0].userInfo.contains(QStringLiteral("galleryDocument")));
}

TEST(ProjectSavingTest, OutcomesByWhatFails)
{
    struct Case {
        const char* name;
        void (*arrange)(FakeStore&);
        bool posts;
        bool fails;
        std::vector<QString> steps;
        std::vector<QString> notices;
    };
    const Case cases[] = {
        { "no gallery entry: saved, nothing posted", [](FakeStore& store) { store.gallery.reset(); }, true, false,
            { "write", "save main" }, {} },
        { "inactive: picture stored, nothing posted", [](FakeStore&) {}, false, false,
            { "write", "write gallery", "save main" }, {} },
        { "gallery write fails: no picture notice", [](FakeStore& store) { store.failsGalleryWrite = true; }, true,
            false, { "write", "write gallery", "save main" }, { edited } },
        { "picture fails: the blank one", [](FakeStore& store) { store.failsThumbnail = true; }, true, false,
            { "write", "write gallery", "save main" }, { edited, thumbnail } },
        { "write fails: reported, nothing posted", [](FakeStore& store) { store.failsWrite = true; }, true, true,
            { "write", "save main" }, {} },
        { "store save fails: reported, nothing posted", [](FakeStore& store) { store.failsSave = true; }, true, true,
            { "write", "write gallery", "save main" }, {} },
    };
    for (const Case& each : cases) {
        FakeStore store;
        each.arrange(store);
        Posts posts(store);
        const auto failure = saved(store, each.posts);
        EXPECT_EQ(failure.has_value(), each.fails) << each.name;
        EXPECT_EQ(store.steps, each.steps) << each.name;
        EXPECT_EQ(posts.names(), each.notices) << each.name;
        if (store.failsThumbnail) {
            ASSERT_TRUE(store.storedThumbnail) << each.name;
            EXPECT_EQ(QImage::fromData(*store.storedThumbnail, "PNG").size(), QSize(414, 126)) << each.name;
        }
    }
}

TEST(ProjectSavingTest, LifecycleEventsOfEachMove)
{
    using composer_view::ApplicationPhase;
    using composer_view::LifecycleEvent;
    using composer_view::lifecycleEvents;
    using Events = std::vector<LifecycleEvent>;
    EXPECT_EQ(lifecycleEvents(ApplicationPhase::active, ApplicationPhase::inactive), Events { LifecycleEvent::resignActive });
    EXPECT_EQ(lifecycleEvents(ApplicationPhase::active, ApplicationPhase::background),
        (Events { LifecycleEvent::resignActive, LifecycleEvent::enterBackground }));
    EXPECT_EQ(lifecycleEvents(ApplicationPhase::inactive, ApplicationPhase::background),
        Events { LifecycleEvent::enterBackground });
    EXPECT_EQ(lifecycleEvents(ApplicationPhase::background, ApplicationPhase::active),
        (Events { LifecycleEvent::enterForeground, LifecycleEvent::becomeActive }));
    EXPECT_EQ(lifecycleEvents(ApplicationPhase::background, ApplicationPhase::inactive),
        Events { LifecycleEvent::enterForeground });
    EXPECT_EQ(lifecycleEvents(ApplicationPhase::inactive, ApplicationPhase::active),
        Events { LifecycleEvent::becomeActive });
    EXPECT_TRUE(lifecycleEvents(ApplicationPhase::active, ApplicationPhase::active).empty());
    EXPECT_EQ(composer_view::applicationPhase(Qt::ApplicationActive, true), ApplicationPhase::background)
        << "a minimised window is in the background";
    EXPECT_EQ(composer_view::applicationPhase(Qt::ApplicationInactive, false), ApplicationPhase::inactive);
}

// The editor pushed over another screen in a stack, as the application opens it.
struct LeavingStage {
    FakeStore store;
    platform::ui::WindowHost window;
    std::shared_ptr<platform::ui::ViewController> below = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<platform::ui::NavigationController> navigation
        = std::make_shared<platform::ui::NavigationController>(below);
    std::shared_ptr<ComposerViewController> editor;

    LeavingStage(const model::CompositionDocument& document, const QString& storeIdentifier)
        : editor(std::make_shared<ComposerViewController>(
            document, storeIdentifier, composer_view_test::storedRecordingServices()))
    {
        editor->savingServices = store.services();
        window.resize(1024, 768);
        window.setRootViewController(navigation);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
        navigation->pushViewController(editor, false);
        EXPECT_TRUE(platform::async::MainQueue::runUntil([this] {
            QApplication::processEvents();
            return editor->viewModel()->state().lastMutation == ComposerStateMutation::editorReady;
        }, std::chrono::seconds(30)));
    }
};

TEST(ProjectSavingTest, LeavingATemporaryProjectRemovesItsStoreAndPostsNothing)
{
    GeneratedProject project;
    LeavingStage stage(project.document, QStringLiteral("tutorial-store"));
    Posts posts(stage.store);
    stage.navigation->popViewController(false);
    platform::async::MainQueue::drain();
    QApplication::processEvents();
    // An autosave may have written the project before; the store itself is never saved.
    ASSERT_FALSE(stage.store.steps.empty());
    EXPECT_EQ(stage.store.steps.back(), QStringLiteral("remove tutorial-store"));
    EXPECT_EQ(countOf(stage.store.steps, QStringLiteral("save tutorial-store")), 0);
    EXPECT_TRUE(posts.received.empty());
    EXPECT_FALSE(stage.editor->isReturningToGalleryView());
}

TEST(ProjectSavingTest, BackKeyLeavesAndPostsBothNotices)
{
    platform::testing::FocusLock focus;
    GeneratedProject project;
    const QString main = persistent_store::PersistentStore::shared().mainStoreIdentifier();
    LeavingStage stage(project.document, main);
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    Posts posts(stage.store);
    platform::testing::keyClickActive(stage.editor->view(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(platform::async::MainQueue::runUntil(
        [&posts, &stage] {
            QApplication::processEvents();
            return posts.received.size() == 2 && stage.navigation->topViewController() == stage.below.get();
        },
        std::chrono::seconds(20)));
    EXPECT_EQ(posts.names(), (std::vector<QString> { edited, thumbnail }));
    EXPECT_EQ(stage.navigation->topViewController(), stage.below.get());
    EXPECT_EQ(stage.store.steps.back(), QStringLiteral("save ") + main);
}

TEST(ProjectSavingTest, AFailureOnLeavingIsShownOnceAndNothingIsPosted)
{
    struct Case {
        const char* name;
        bool FakeStore::*fails;
    };
    const Case cases[] = {
        { "write fails", &FakeStore::failsWrite },
        { "store save fails", &FakeStore::failsSave },
    };
    for (const Case& each : cases) {
        GeneratedProject project;
        LeavingStage stage(project.document, persistent_store::PersistentStore::shared().mainStoreIdentifier());
        // Leaving is what fails here, not an autosave before it.
        stage.editor->viewModel()->isAutosaveDisabled = true;
        stage.store.*each.fails = true;
        stage.editor->savingServices = stage.store.services();
        Posts posts(stage.store);
        stage.navigation->popViewController(false);
        EXPECT_TRUE(platform::async::MainQueue::runUntil([] {
            QApplication::processEvents();
            return composer_view_test::openAlert() != nullptr;
        }, std::chrono::seconds(20))) << each.name;
        platform::async::MainQueue::drain();
        int alerts = 0;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
                ++alerts;
                // The failure's own words (a full disk here) go to the log.
                EXPECT_EQ(box->text(), QStringLiteral("This project could not be saved. Please try again."))
                    << each.name;
            }
        }
        EXPECT_EQ(alerts, 1) << each.name;
        EXPECT_TRUE(posts.received.empty()) << each.name << ": an unsaved edit is not announced";
        if (QWidget* alert = composer_view_test::openAlert(); alert != nullptr) {
            alert->close();
        }
    }
}

// The store turned unwritable while the editor is open: Back keeps the editor and its edit, says so, and leaves once
// a later Back saves.
TEST(ProjectSavingTest, BackWhoseSaveFailsStaysWithTheEditAndASecondBackSavesAndLeaves)
{
    platform::testing::FocusLock focus;
    GeneratedProject project;
    const QString main = persistent_store::PersistentStore::shared().mainStoreIdentifier();
    LeavingStage stage(project.document, main);
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    ComposerViewController& editor = *stage.editor;
    editor.imageSettingsSubject().onNext(std::pair(model::ImageFormat::png, 1.0));
    const model::CompositionDocument changed = editor.viewModel()->document();
    ASSERT_EQ(changed.imageFormat, model::ImageFormat::png);
    const std::int64_t undoIndex = editor.viewModel()->undoManager().currentIndex();
    stage.store.failsSave = true;
    editor.savingServices = stage.store.services();
    Posts posts(stage.store);

    platform::testing::keyClickActive(editor.view(), Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [] {
            QApplication::processEvents();
            return composer_view_test::openAlert() != nullptr;
        },
        std::chrono::seconds(20)));
    QMessageBox* alert = composer_view_test::openAlert();
    EXPECT_EQ(alert->text(), failedInEditor);
    EXPECT_EQ(alert->parentWidget(), editor.view()->window()) << "over the editor";
    click(*alert, QStringLiteral("Keep Editing"));
    QApplication::processEvents();
    EXPECT_EQ(stage.navigation->topViewController(), &editor) << "the editor stays";
    EXPECT_TRUE(editor.canvasViewManager().isEnabled());
    EXPECT_EQ(editor.viewModel()->document(), changed);
    EXPECT_EQ(editor.viewModel()->undoManager().currentIndex(), undoIndex) << "the edit can still be undone";
    EXPECT_TRUE(posts.received.empty());

    stage.store.failsSave = false;
    editor.savingServices = stage.store.services();
    platform::testing::keyClickActive(editor.view(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(platform::async::MainQueue::runUntil(
        [&stage] {
            QApplication::processEvents();
            return stage.navigation->topViewController() == stage.below.get();
        },
        std::chrono::seconds(20)));
    ASSERT_TRUE(stage.store.written);
    EXPECT_EQ(*stage.store.written, changed);
    EXPECT_EQ(stage.store.steps.back(), QStringLiteral("save ") + main);
    EXPECT_EQ(posts.names(), (std::vector<QString> { edited, thumbnail })) << "once, for the save that held";
    EXPECT_EQ(composer_view_test::openAlert(), nullptr);
}

// Each way on from the alert of a Back whose save failed; leaving works even when saving fails for good.
TEST(ProjectSavingTest, ABackThatCannotSaveOffersToTryAgainToKeepEditingOrToLeaveWithWhatWasLastSaved)
{
    struct Case {
        const char* button;
        // Saving works again before the button is pressed.
        bool heals;
        bool leaves;
        std::vector<QString> notices;
        // The store's unsaved changes are dropped.
        bool discards;
    };
    const Case cases[] = {
        { "Try Again", true, true, { edited, thumbnail }, false },
        { "Keep Editing", false, false, {}, false },
        { "Leave Without Saving", false, true, {}, true },
    };
    const QString main = persistent_store::PersistentStore::shared().mainStoreIdentifier();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.button);
        GeneratedProject project;
        LeavingStage stage(project.document, main);
        ComposerViewController& editor = *stage.editor;
        editor.imageSettingsSubject().onNext(std::pair(model::ImageFormat::png, 1.0));
        stage.store.failsSave = true;
        Posts posts(stage.store);
        editor.goBack();
        ASSERT_TRUE(runUntil([] { return composer_view_test::openAlert() != nullptr; }));
        QMessageBox* alert = composer_view_test::openAlert();
        EXPECT_EQ(alert->text(), failedInEditor);
        EXPECT_EQ(buttonTexts(*alert), (std::vector<QString> { "Keep Editing", "Leave Without Saving", "Try Again" }));
        stage.store.failsSave = !each.heals;
        click(*alert, QString::fromLatin1(each.button));
        runUntil([&] { return stage.navigation->topViewController() == stage.below.get(); },
            std::chrono::seconds(each.leaves ? 20 : 2));
        EXPECT_EQ(stage.navigation->topViewController() == stage.below.get(), each.leaves);
        EXPECT_EQ(posts.names(), each.notices);
        EXPECT_EQ(countOf(stage.store.steps, QStringLiteral("discard ") + main), each.discards ? 1 : 0);
        EXPECT_TRUE(visibleAlerts().empty());
        if (each.discards) {
            const std::vector<QString> steps = stage.store.steps;
            runUntil([] { return false; }, std::chrono::seconds(2));
            EXPECT_EQ(stage.store.steps, steps) << "nothing is written once the user left without the changes";
        }
    }
}

// Writing fails while the user edits: said once however often the autosave tries again (and Back with it), the edit
// stays, and it is saved once writing works again, with no edit after it.
TEST(ProjectSavingTest, AnAutosaveThatKeepsFailingIsToldOnceAndItsEditSavedOnceWritingWorksAgain)
{
    GeneratedProject project;
    LeavingStage stage(project.document, persistent_store::PersistentStore::shared().mainStoreIdentifier());
    ComposerViewController& editor = *stage.editor;
    stage.store.failsWrite = true;
    stage.store.written.reset();
    editor.imageSettingsSubject().onNext(std::pair(model::ImageFormat::png, 1.0));
    const model::CompositionDocument changed = editor.viewModel()->document();
    ASSERT_EQ(changed.imageFormat, model::ImageFormat::png);
    const QString write = QStringLiteral("write");

    ASSERT_TRUE(runUntil([] { return composer_view_test::openAlert() != nullptr; }));
    EXPECT_EQ(composer_view_test::openAlert()->text(), failedInEditor);
    const qsizetype firstWrites = countOf(stage.store.steps, write);
    ASSERT_TRUE(runUntil([&] { return countOf(stage.store.steps, write) > firstWrites; }))
        << "the autosave tries again";
    // Back and going inactive fail the same way meanwhile.
    editor.goBack();
    editor.saveOnResignActive();
    editor.saveOnResignActive();
    ASSERT_TRUE(runUntil([&] { return countOf(stage.store.steps, write) > firstWrites + 3; }));
    platform::async::MainQueue::drain();
    QApplication::processEvents();
    EXPECT_EQ(visibleAlerts().size(), 1U) << "one alert, not one a failed attempt";
    click(*composer_view_test::openAlert(), QStringLiteral("Keep Editing"));

    const qsizetype keptWrites = countOf(stage.store.steps, write);
    ASSERT_TRUE(runUntil([&] { return countOf(stage.store.steps, write) > keptWrites; }));
    EXPECT_TRUE(visibleAlerts().empty()) << "told once until a save holds";
    EXPECT_FALSE(stage.store.written);

    stage.store.failsWrite = false;
    ASSERT_TRUE(runUntil([&] { return stage.store.written.has_value(); }));
    EXPECT_EQ(*stage.store.written, changed);
    EXPECT_EQ(editor.lastSavedDocument(), changed);
    EXPECT_EQ(stage.navigation->topViewController(), &editor);
    EXPECT_TRUE(visibleAlerts().empty());
}

TEST(ProjectSavingTest, GoingInactiveWritesWithoutNoticesAndKeepsTheCamera)
{
    GeneratedProject project;
    EditorStage stage(project.document);
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    FakeStore store;
    Posts posts(store);
    stage.editor->savingServices = store.services();
    const bool cameraRan = camera::Camera::shared().isRunning();
    stage.editor->saveOnResignActive();
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&store] {
        QApplication::processEvents();
        return !store.steps.empty() && store.steps.back().startsWith(QStringLiteral("save"));
    }, std::chrono::seconds(20)));
    platform::async::MainQueue::drain();
    EXPECT_TRUE(posts.received.empty());
    EXPECT_EQ(camera::Camera::shared().isRunning(), cameraRan);

    stage.editor->unloadOnEnterBackground();
    EXPECT_FALSE(camera::Camera::shared().isRunning()) << "minimised: the camera goes";
    stage.editor->reloadOnEnterForeground();
    EXPECT_TRUE(platform::async::MainQueue::runUntil([] {
        QApplication::processEvents();
        return camera::Camera::shared().isRunning();
    }, std::chrono::seconds(30))) << "back: the project's camera layer brings it back";
}

} // namespace
