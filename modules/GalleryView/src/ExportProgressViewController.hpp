#pragma once

#include <platform/ui/ViewController.hpp>

class QProgressBar;

namespace gallery_view {

// A small sheet with a busy indicator while a project is exported.
class ExportProgressViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    ExportProgressViewController();

    [[nodiscard]] QProgressBar* activityIndicatorView() const { return activityIndicatorView_; }
    // The sheet goes when the export ends, not before.
    bool performEscape() override { return true; }

protected:
    void viewDidLoad() override;

private:
    QProgressBar* activityIndicatorView_ = nullptr;
};

} // namespace gallery_view
