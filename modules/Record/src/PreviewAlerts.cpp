#include "PreviewAlerts.hpp"

#include <HelpView/FloatingViewController.hpp>

#include <Common/Alert.hpp>
#include <Common/LocalizedString.hpp>

#include <QPushButton>

namespace record {

using platform::async::Promise;

QMessageBox* showAlertFrom(platform::ui::ViewController& presenter, std::unique_ptr<QMessageBox> alert)
{
    if (QWidget* window = presenter.view()->window()) {
        alert->setParent(window, alert->windowFlags());
        alert->setWindowModality(Qt::WindowModal);
    }
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QMessageBox* shown = alert.release();
    shown->open();
    if (const auto floating = help_view::FloatingViewController::current()) {
        floating->bringToFront();
    }
    return shown;
}

QMessageBox* shownAlert(platform::ui::ViewController& presenter)
{
    for (auto* box : presenter.view()->window()->findChildren<QMessageBox*>()) {
        if (box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

void showExportResult(platform::ui::ViewController& presenter, bool completed, const std::optional<QString>& failure,
    const ExportMessages& messages)
{
    if (completed) {
        showAlertFrom(presenter,
            common::okayAlert(common::localizedString(QStringLiteral("alert.success.title"),
                                  QStringLiteral("Title of an alert that something succeeded")),
                common::localizedString(messages.successKey)));
    } else if (failure) {
        showAlertFrom(presenter, common::failureAlert(messages.failureKey, QStringLiteral("Export failed"), *failure));
    }
}

void restoreFloatingPlayerIfMinimized(bool moved)
{
    if (moved) {
        if (const auto floating = help_view::FloatingViewController::current()) {
            floating->restore();
        }
    }
}

bool minimizeFloatingPlayer()
{
    const auto floating = help_view::FloatingViewController::current();
    return floating && floating->minimize();
}

Promise<bool> confirmDeletion(platform::ui::ViewController& presenter, const QString& messageKey,
    const QString& messageComment, const QString& deleteKey, const QString& deleteComment)
{
    auto [promise, resolver] = Promise<bool>::pending();
    auto sheet = std::make_unique<QMessageBox>();
    sheet->setText(common::localizedString(messageKey, messageComment));
    QPushButton* remove
        = sheet->addButton(common::localizedString(deleteKey, deleteComment), QMessageBox::DestructiveRole);
    QPushButton* cancel = sheet->addButton(
        common::localizedString(QStringLiteral("action.cancel.button"), QString()), QMessageBox::RejectRole);
    sheet->setDefaultButton(cancel);
    QObject::connect(sheet.get(), &QMessageBox::buttonClicked,
        [remove, resolver = resolver](QAbstractButton* clicked) { resolver.fulfill(clicked == remove); });
    // Closed without a choice (Escape): nothing is deleted.
    QObject::connect(sheet.get(), &QDialog::rejected, [resolver = resolver] { resolver.fulfill(false); });
    showAlertFrom(presenter, std::move(sheet));
    return promise;
}

} // namespace record
