#include <Common/Alert.hpp>

#include <Common/AlertTexts.hpp>
#include <Common/LocalizedString.hpp>
#include <Common/ViewUtilitiesWindows.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/errors/ExceptionMessage.hpp>

#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace common {
namespace {

// Calls the completion once, with the first outcome reported.
class OnceCompletion {
public:
    explicit OnceCompletion(std::function<void(PermissionAlertOutcome)> completion)
        : completion_(std::move(completion))
    {
    }

    void operator()(PermissionAlertOutcome outcome)
    {
        if (auto completion = std::exchange(completion_, nullptr)) {
            completion(outcome);
        }
    }

private:
    std::function<void(PermissionAlertOutcome)> completion_;
};

void presentPermissionAlert(
    const AlertEnvironment& environment, const QString& message, std::function<void(PermissionAlertOutcome)> completion)
{
    auto complete = std::make_shared<OnceCompletion>(std::move(completion));
    QWidget* window = environment.keyWindow ? environment.keyWindow() : nullptr;
    if (window == nullptr) {
        (*complete)(PermissionAlertOutcome::notShown);
        return;
    }

    auto* alert = new QMessageBox(QMessageBox::NoIcon, localizedString(alert_keys::permissionFailureTitle), message,
        QMessageBox::NoButton, window);
    alert->setTextFormat(Qt::PlainText);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    fitAlertToTitle(*alert);
    QPushButton* okay = alert->addButton(localizedString(alert_keys::okayButton), QMessageBox::AcceptRole);
    alert->setDefaultButton(okay);
    alert->setEscapeButton(okay);
    QPushButton* settings = nullptr;
    if (environment.settingsURL && environment.settingsURL->isValid()) {
        settings = alert->addButton(localizedString(alert_keys::fixPermissionFailureButton), QMessageBox::AcceptRole);
    }

    QObject::connect(alert, &QMessageBox::finished, alert,
        [alert, settings, complete, url = environment.settingsURL, open = environment.openURL] {
            if (settings != nullptr && alert->clickedButton() == settings) {
                if (open) {
                    open(*url);
                }
                (*complete)(PermissionAlertOutcome::openedSettings);
            } else {
                (*complete)(PermissionAlertOutcome::okay);
            }
        });
    // Reached only when the alert goes away without finishing, e.g. with its window.
    QObject::connect(alert, &QObject::destroyed, [complete] { (*complete)(PermissionAlertOutcome::dismissed); });
    alert->open();
}

} // namespace

void fitAlertToTitle(QMessageBox& alert)
{
    // The message box sizes itself around its text label when it shows; a wide enough label makes room for the
    // title, which title bars draw in a bold font.
    auto* label = alert.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr || alert.windowTitle().isEmpty()) {
        return;
    }
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const QMargins margins = alert.layout() != nullptr ? alert.layout()->contentsMargins() : QMargins();
    const int width = QFontMetrics(titleFont).horizontalAdvance(alert.windowTitle()) + alertTitleBarRoom
        - margins.left() - margins.right();
    // A message wider than that already makes the box wide enough (and wraps in it); a minimum would stop the box
    // from growing to the message.
    if (QFontMetrics(label->font()).size(0, label->text()).width() < width) {
        label->setMinimumWidth(std::max(label->minimumWidth(), width));
    }
}

AlertEnvironment AlertEnvironment::standard()
{
    return { [] { return currentKeyWindow(); }, std::nullopt, [](const QUrl& url) { QDesktopServices::openUrl(url); } };
}

std::unique_ptr<QMessageBox> okayAlert(const std::optional<QString>& title, const std::optional<QString>& message,
    std::function<void(QAbstractButton*)> handler)
{
    auto alert = std::make_unique<QMessageBox>();
    alert->setIcon(QMessageBox::NoIcon);
    // Messages may quote names from imported files; they are never markup.
    alert->setTextFormat(Qt::PlainText);
    if (title) {
        alert->setWindowTitle(*title);
    }
    if (message) {
        alert->setText(*message);
    }
    fitAlertToTitle(*alert);
    QPushButton* okay = alert->addButton(localizedString(alert_keys::okayButton), QMessageBox::AcceptRole);
    alert->setDefaultButton(okay);
    alert->setEscapeButton(okay);
    if (handler) {
        QObject::connect(alert.get(), &QMessageBox::buttonClicked, alert.get(),
            [handler = std::move(handler)](QAbstractButton* button) { handler(button); });
    }
    return alert;
}

std::unique_ptr<QMessageBox> noticeAlert(const QString& message, std::function<void(QAbstractButton*)> handler)
{
    return okayAlert(localizedString(alert_keys::noticeTitle), message, std::move(handler));
}

void showPermissionAlert(const QString& message, std::function<void(PermissionAlertOutcome)> completion)
{
    showPermissionAlert(AlertEnvironment::standard(), message, std::move(completion));
}

void showPermissionAlert(
    const AlertEnvironment& environment, const QString& message, std::function<void(PermissionAlertOutcome)> completion)
{
    // Always later on the main queue, also when called there: the caller's own work finishes first.
    platform::async::MainQueue::async([environment, message, completion = std::move(completion)]() mutable {
        presentPermissionAlert(environment, message, std::move(completion));
    });
}

void logFailure(const QString& context, const QString& detail)
{
    qWarning().noquote() << context + QStringLiteral(": ") + detail;
}

std::unique_ptr<QMessageBox> failureAlert(const QString& messageKey, const QString& context,
    const std::exception_ptr& error, std::function<void(QAbstractButton*)> handler)
{
    return failureAlert(
        messageKey, context, QString::fromStdString(platform::errors::messageOrUnknown(error)), std::move(handler));
}

std::unique_ptr<QMessageBox> failureAlert(const QString& messageKey, const QString& context, const QString& detail,
    std::function<void(QAbstractButton*)> handler)
{
    logFailure(context, detail);
    return okayAlert(localizedString(alert_keys::failureTitle), localizedString(messageKey), std::move(handler));
}

} // namespace common
