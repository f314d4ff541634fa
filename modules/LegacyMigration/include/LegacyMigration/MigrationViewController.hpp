#pragma once

#include <LegacyMigration/MigrationServices.hpp>

#include <platform/ui/ViewController.hpp>

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace legacy_migration {

class MigrationRun;
struct MigrationResult;

// The full-screen screen in front of the gallery while the earlier generation's projects are converted: a
// message over a progress bar, then either nothing (it dismisses itself), the lost projects and where the earlier
// store is kept with "Close", which moves it there with its media (or says where it stays when it cannot), or an
// alert whose buttons quit or delete the earlier data. Creating one counts an attempt.
class MigrationViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    // `terminate` ends the application with an exit status.
    explicit MigrationViewController(MigrationServices services, std::function<void(int status)> terminate = {});
    ~MigrationViewController() override;

    // 1 for the first screen ever made on this device.
    [[nodiscard]] std::int64_t attempt() const { return attempt_; }

    // Presents the alert with the error's description.
    void showError(const QString& description);

    QWidget* messageView() const { return messageView_; }
    QProgressBar* progressView() const { return progressView_; }
    QWidget* errorView() const { return errorView_; }
    QLabel* errorLabel() const { return errorLabel_; }
    QPushButton* closeButton() const { return closeButton_; }
    QMessageBox* presentedAlert() const { return alert_; }

    // The colour behind everything on the screen.
    static const QColor backgroundColor;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidAppear(bool animated) override;

private:
    void waitForActiveState(int checksLeft);
    void startMigration();
    void showLostProjects(const std::vector<MigrationResult>& results);
    void showErrorText(const QString& text);
    void handleErrorCloseButton();
    void quit(const QString& description);
    void deleteAll();

    MigrationServices services_;
    std::function<void(int)> terminate_;
    std::int64_t attempt_ = 0;
    bool started_ = false;
    std::shared_ptr<MigrationRun> run_;
    // Where Close keeps the earlier store, as the message says.
    std::optional<QString> setAsideFolder_;
    QPointer<QWidget> messageView_;
    QPointer<QProgressBar> progressView_;
    QPointer<QWidget> errorView_;
    QPointer<QLabel> errorLabel_;
    QPointer<QPushButton> closeButton_;
    QPointer<QMessageBox> alert_;
};

} // namespace legacy_migration
