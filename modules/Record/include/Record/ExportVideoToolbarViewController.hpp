#pragma once

#include <Record/ProgressConsumer.hpp>
#include <Record/ProgressView.hpp>

#include <platform/reactive/Observable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

namespace record {

// The strip under an offline export: a progress bar 0.6 of the strip wide, centred 60 points left of the middle,
// and Cancel 40 points after it. Escape taps Cancel.
class ExportVideoToolbarViewController : public platform::ui::ViewController, public ProgressConsumer {
    Q_OBJECT

public:
    static constexpr QSize cancelSize { 80, 44 };

    ExportVideoToolbarViewController();
    ~ExportVideoToolbarViewController() override;

    [[nodiscard]] float progress() const override { return _progressView->progress(); }
    void setProgress(float progress) override { _progressView->setProgress(progress); }

    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> cancelButtonObservable() const;

    [[nodiscard]] ProgressView* progressView() const { return _progressView; }
    [[nodiscard]] platform::ui::Button* cancelButton() const { return _cancelButton; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void layOut();

    QPointer<ProgressView> _progressView;
    QPointer<platform::ui::Button> _cancelButton;
};

} // namespace record
