#pragma once

#include <HelpView/Tutorial.hpp>
#include <HelpView/TutorialSetUp.hpp>

#include <AppNavigationManager/AppNavigationManager.hpp>

#include <platform/ui/ViewController.hpp>

#include <QMessageBox>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace help_view {

// A tutorial that comes with a project: its picture, title and description, a warning when it needs a newer
// version of the application, and Continue. Continue readies the project (from the sample catalogue, or
// downloaded once into Application Support's "Tutorials/<id>-<version>"), closes the tutorial index, shows the
// tutorial's page in the floating player and asks the navigation to open the project in the editor. A
// download goes to "<folder>.partial" first and takes the folder's name only when complete. A project that cannot
// be readied (its file or one of its media files missing, say) stays closed and an alert says so. Main thread.
class TutorialDescriptionViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    TutorialDescriptionViewController(Tutorial tutorial, std::shared_ptr<const TutorialSetUp> setUp);

    std::weak_ptr<app_navigation_manager::AppNavigationManager> appNavigationManager;

    void handleContinueButton();

    [[nodiscard]] const Tutorial& tutorial() const { return tutorial_; }
    [[nodiscard]] QPushButton* continueButton() const { return continueButton_; }
    [[nodiscard]] QProgressBar* progressView() const { return progressView_; }
    [[nodiscard]] QLabel* requiredVersionLabel() const { return requiredVersionLabel_; }
    // The alert shown last, while it shows.
    [[nodiscard]] QMessageBox* currentAlert() const { return currentAlert_; }
    // The folder of a cloud tutorial, relative to Application Support; none when its id or version cannot
    // name a folder.
    [[nodiscard]] std::optional<QString> folderPath() const;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void openSample();
    void openDownloaded(const QString& folder, const QString& relativeFolder);
    void start(const model::CompositionDocument& document, const QUrl& page);
    void download(const QString& folder, const QString& relativeFolder);
    void showOpenFailure();

    Tutorial tutorial_;
    std::shared_ptr<const TutorialSetUp> setUp_;
    bool busy_ = false;
    QLabel* imageView_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QLabel* descriptionTextView_ = nullptr;
    QLabel* requiredVersionLabel_ = nullptr;
    QProgressBar* progressView_ = nullptr;
    QPushButton* continueButton_ = nullptr;
    QPointer<QMessageBox> currentAlert_;
};

} // namespace help_view
