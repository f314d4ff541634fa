#pragma once

#include "Drawing/CanvasViewController.hpp"
#include "Drawing/DrawingStore.hpp"

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/ShareSheet.hpp>
#include <platform/ui/Slider.hpp>
#include <platform/ui/ViewController.hpp>

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace drawing {

// The whole number a slider's value stands for: truncated toward zero (2.99 is 2).
[[nodiscard]] std::int64_t settingsValue(float value);
// "<b>n</b>" and the singular suffix for 1, the plural one otherwise, as rich text.
[[nodiscard]] QString settingsValueText(std::int64_t value, const QString& singular, const QString& plural);
// "yyyyMMdd'T'HHmmss" of the local time, with ".svg".
[[nodiscard]] QString animatedSVGFileName(const QDateTime& localTime);

// Each sets its document field and marks the model with the change until the sheet closes.
[[nodiscard]] DrawingReducer frameRateMutation(float value);
[[nodiscard]] DrawingReducer ghostBeforeMutation(float value);
[[nodiscard]] DrawingReducer ghostAfterMutation(float value);
// Closes off the changes: the scratch state goes, once; nothing without one.
[[nodiscard]] DrawingReducer settingsClosingMutation();

// The animation settings of the drawing being edited: frame rate and ghost frames before and after, each moving
// the document at once, and the export of the sequence as an animated SVG through the share sheet.
class DrawingSettingsTableViewController final : public platform::ui::ViewController {
    Q_OBJECT

public:
    DrawingSettingsTableViewController(SharedDrawingLoadableMap drawingLoadableMap,
        std::optional<std::vector<platform::ui::ShareActivityType>> exportActivities);
    ~DrawingSettingsTableViewController() override;

    [[nodiscard]] const std::shared_ptr<DrawingStore>& store() const { return store_; }
    void setStore(std::shared_ptr<DrawingStore> store) { store_ = std::move(store); }

    // Each slider's value (its current one first), then the closing of the sheet, as mutations.
    [[nodiscard]] const platform::reactive::Observable<DrawingReducer>& stateObservable() const
    {
        return stateObservable_;
    }

    [[nodiscard]] platform::ui::Slider* frameRateSlider() const { return frameRateSlider_; }
    [[nodiscard]] platform::ui::Slider* ghostBeforeSlider() const { return ghostBeforeSlider_; }
    [[nodiscard]] platform::ui::Slider* ghostAfterSlider() const { return ghostAfterSlider_; }
    [[nodiscard]] QLabel* frameRateLabel() const { return frameRateLabel_; }
    [[nodiscard]] QLabel* ghostBeforeLabel() const { return ghostBeforeLabel_; }
    [[nodiscard]] QLabel* ghostAfterLabel() const { return ghostAfterLabel_; }
    [[nodiscard]] QToolButton* doneButton() const { return doneButton_; }
    [[nodiscard]] QToolButton* exportButton() const { return exportButton_; }

    // Where the export writes and what time names it (the temporary folder and the local clock by default).
    void setExportFolder(QString folder) { exportFolder_ = std::move(folder); }
    // The title of the project the drawing belongs to: the name the export is saved under.
    void setProjectTitle(std::optional<QString> title) { projectTitle_ = std::move(title); }
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // Writes the sequence as an animated SVG, closes the sheet and offers the file in a share sheet anchored
    // where the sheet was; removes the file when that anchor is gone. Nothing when the writing fails.
    void handleExport();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void exportAnimatedSVG();

    platform::reactive::DisposeBag disposeBag_;
    SharedDrawingLoadableMap drawingLoadableMap_;
    std::optional<std::vector<platform::ui::ShareActivityType>> exportActivities_;
    platform::ui::Slider* frameRateSlider_;
    platform::ui::Slider* ghostBeforeSlider_;
    platform::ui::Slider* ghostAfterSlider_;
    QLabel* frameRateLabel_;
    QLabel* ghostBeforeLabel_;
    QLabel* ghostAfterLabel_;
    QToolButton* doneButton_;
    QToolButton* exportButton_;
    std::unique_ptr<QWidget> pendingView_;
    platform::reactive::PublishSubject<platform::reactive::Unit> closing_;
    platform::reactive::Observable<DrawingReducer> stateObservable_;
    std::shared_ptr<DrawingStore> store_;
    QString exportFolder_;
    std::optional<QString> projectTitle_;
    std::function<QDateTime()> clock_;
};

} // namespace drawing
