#include <ComposerView/ProjectLockManager.hpp>

#include <Common/Alert.hpp>
#include <Common/AlertTexts.hpp>
#include <Common/LocalizedString.hpp>

#include <QMessageBox>
#include <QPushButton>

namespace composer_view {

std::shared_ptr<ProjectLockManager> ProjectLockManager::create(
    std::shared_ptr<composer_view_model::ComposerViewModel> viewModel, platform::ui::ViewController* viewController)
{
    std::shared_ptr<ProjectLockManager> manager(new ProjectLockManager(std::move(viewModel), viewController));
    const std::weak_ptr<ProjectLockManager> weakManager = manager;
    manager->viewModel_->stateObservable()
        .subscribe([weakManager](const composer_view_model::ComposerState& state) {
            if (const auto self = weakManager.lock()) {
                self->locked_ = state.document.isLocked;
            }
        })
        .disposed(manager->disposeBag_);
    return manager;
}

ProjectLockManager::ProjectLockManager(
    std::shared_ptr<composer_view_model::ComposerViewModel> viewModel, platform::ui::ViewController* viewController)
    : viewModel_(std::move(viewModel))
    , viewController_(viewController)
    , locked_(viewModel_->state().document.isLocked)
{
}

bool ProjectLockManager::alertIfLocked()
{
    if (!locked_) {
        return false;
    }
    QWidget* host = viewController_ ? viewController_->view() : nullptr;
    if (host == nullptr) {
        return true;
    }
    auto* alert = new QMessageBox(host->window());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::NoIcon);
    alert->setTextFormat(Qt::PlainText);
    alert->setWindowTitle(common::localizedString(
        QString::fromLatin1(titleKey), QStringLiteral("Title for an alert telling the user the project is locked")));
    alert->setText(common::localizedString(QString::fromLatin1(messageKey),
        QStringLiteral("Message for an alert telling the user the project is locked")));
    common::fitAlertToTitle(*alert);
    QPushButton* okay = alert->addButton(common::localizedString(QString::fromLatin1(common::alert_keys::okayButton),
                                             QStringLiteral("Button title used to dismiss an alert (without "
                                                            "signifying any other action)")),
        QMessageBox::RejectRole);
    alert->setDefaultButton(okay);
    alert->setEscapeButton(okay);
    alert->open();
    return true;
}

} // namespace composer_view
