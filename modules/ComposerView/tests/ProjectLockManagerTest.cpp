#include <ComposerView/ProjectLockManager.hpp>

#include <ProjectSettingsView/ProjectSettingsChangeType.hpp>

#include "ComposerFixtures.hpp"

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

namespace {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using composer_view_model::ComposerStateMutation;
using composer_view_model::UndoOperation;
using project_settings_view::ProjectSettingsChangeType;

// The project settings panel's lock switch.
ComposerStateAction settingLock(bool isLocked)
{
    return { [isLocked](const ComposerState& state) {
        auto document = state.document;
        document.isLocked = isLocked;
        return std::optional(ComposerState {
            document, ComposerStateMutation::projectSettingsModified, ProjectSettingsChangeType::locked, {} });
    } };
}

// A lock change recorded as its own undo step.
ComposerStateAction committingLock(bool isLocked)
{
    return { [isLocked](const ComposerState& state) {
        auto document = state.document;
        document.isLocked = isLocked;
        return std::optional(ComposerState { document, ComposerStateMutation::projectSettingsModified, {}, {} });
    } };
}

std::vector<QMessageBox*> openAlerts()
{
    std::vector<QMessageBox*> alerts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            alerts.push_back(box);
        }
    }
    return alerts;
}

void closeAlerts()
{
    for (QMessageBox* box : openAlerts()) {
        box->reject();
    }
    platform::async::MainQueue::runUntil([] { return openAlerts().empty(); }, std::chrono::seconds(5));
}

class ProjectLockManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = std::make_shared<platform::ui::ViewController>();
        screen->view()->resize(400, 300);
        screen->view()->show();
    }
    void TearDown() override { closeAlerts(); }

    void open(bool isLocked)
    {
        auto document = composer_view_test::emptyDocument();
        document.isLocked = isLocked;
        viewModel = composer_view_test::makeViewModel(document, { actions.asObservable() });
        lockManager = composer_view::ProjectLockManager::create(viewModel, screen.get());
    }

    platform::reactive::PublishSubject<ComposerStateAction> actions;
    std::shared_ptr<platform::ui::ViewController> screen;
    std::shared_ptr<composer_view_model::ComposerViewModel> viewModel;
    std::shared_ptr<composer_view::ProjectLockManager> lockManager;
};

TEST_F(ProjectLockManagerTest, ProjectLockedAtOpeningRefusesTheFirstGuardedOperationWithTheAlert)
{
    open(true);
    EXPECT_TRUE(lockManager->locked());
    EXPECT_TRUE(lockManager->alertIfLocked());
    ASSERT_EQ(openAlerts().size(), 1U);
    const QMessageBox* alert = openAlerts().front();
    EXPECT_FALSE(alert->windowTitle().isEmpty());
    EXPECT_EQ(alert->buttons().size(), 1);
}

TEST_F(ProjectLockManagerTest, LockAndUnlockInTheSettingsAreFollowed)
{
    open(false);
    EXPECT_FALSE(lockManager->alertIfLocked());
    EXPECT_TRUE(openAlerts().empty());
    actions.onNext(settingLock(true));
    EXPECT_TRUE(lockManager->alertIfLocked());
    EXPECT_EQ(openAlerts().size(), 1U);
    closeAlerts();
    actions.onNext(settingLock(false));
    EXPECT_FALSE(lockManager->alertIfLocked());
    EXPECT_TRUE(openAlerts().empty());
}

TEST_F(ProjectLockManagerTest, UndoAcrossAnUnlockBringsTheLockBack)
{
    open(false);
    actions.onNext(committingLock(true));
    actions.onNext(committingLock(false));
    EXPECT_FALSE(lockManager->locked());
    viewModel->undoSubject().onNext(UndoOperation::undo);
    EXPECT_TRUE(viewModel->document().isLocked);
    EXPECT_TRUE(lockManager->locked()) << "the next guarded drag must be refused";
    viewModel->undoSubject().onNext(UndoOperation::redo);
    EXPECT_FALSE(lockManager->locked());
}

TEST_F(ProjectLockManagerTest, ScreenGoneSkipsTheAlertButStillRefuses)
{
    open(true);
    screen.reset();
    EXPECT_TRUE(lockManager->alertIfLocked());
    EXPECT_TRUE(openAlerts().empty());
}

} // namespace
