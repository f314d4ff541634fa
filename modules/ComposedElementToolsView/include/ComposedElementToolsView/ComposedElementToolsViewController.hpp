#pragma once

#include <ComposedElementToolsView/ComposedElementPasteboard.hpp>

#include <Common/TouchReportingView.hpp>

#include <platform/async/Promise.hpp>
#include <platform/reactive/Disposable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/Slider.hpp>
#include <platform/ui/Switch.hpp>
#include <platform/ui/ViewController.hpp>

#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <ComposerViewModel/ComposerViewModel.hpp>

namespace worker {
class SplitElementStore;
}

namespace composed_element_tools_view {

// What the layer panel works with besides the editor's view model.
struct LayerPanelEnvironment {
    std::shared_ptr<ComposedElementPasteboard> pasteboard;
    // Person segmentation answers on this installation.
    std::function<bool()> isSegmentationSupported;
    // The application's setting that offers person masking.
    std::function<bool()> isPersonMaskingForVideoEnabled;
    // The shared camera's person segmentation, its clock and its measured frame rate since a time.
    std::function<bool()> cameraPersonSegmentation;
    std::function<void(bool)> setCameraPersonSegmentation;
    std::function<double()> now;
    std::function<double(double)> measuredFrameRate;
    // Runs work on the main queue after a delay.
    std::function<void(std::chrono::milliseconds, std::function<void()>)> after;
    // Splitting: the second piece's stored element and its worker, and saving the split project.
    std::function<std::optional<model::CompositionDocument>(const model::CompositionDocument&)> split;
    std::function<void(const model::CompositionDocument&)> save;

    // The layer pasteboard on the desktop's clipboard, the shared camera and store, the application settings.
    [[nodiscard]] static LayerPanelEnvironment standard();
};

// The editor's layer panel: cut, copy, paste, delete, trim and split of the selected layer, its audio level and
// person masking. It slides up above the editor's lower tool bar and goes when the user touches outside it.
// Every edit is a state action for the editor's view model. Main thread.
class ComposedElementToolsViewController : public platform::ui::ViewController,
                                           public common::TouchReportingViewDelegate {
public:
    static constexpr int advancedWidth = 348;
    static constexpr int advancedHeight = 150;
    static constexpr int compactHeight = 84;
    static constexpr int restingGap = 8;
    static constexpr int sideMargin = 6;
    // The simple style's room between the buttons and the groups, side by side or one above the other.
    static constexpr int simpleColumnSpacing = 16;
    static constexpr int simpleRowSpacing = 4;
    static constexpr std::chrono::milliseconds animationDuration { 250 };
    static constexpr std::chrono::milliseconds blinkStep { 125 };
    static constexpr std::chrono::milliseconds frameRateCheckDelay { 2000 };
    static constexpr double lowestFrameRate = 20;
    // How long a paste waits for the program that holds the desktop's clipboard to send it before the user is told
    // that it does not answer; the window goes on meanwhile.
    static constexpr std::chrono::milliseconds pasteAnswerWait { 5000 };

    explicit ComposedElementToolsViewController(
        bool isSimpleUIStyle, LayerPanelEnvironment environment = LayerPanelEnvironment::standard());
    ~ComposedElementToolsViewController() override;

    // Follows this view model's states from now on (a new one replaces the earlier); held weakly.
    void setViewModel(const std::shared_ptr<composer_view_model::ComposerViewModel>& viewModel);
    [[nodiscard]] std::shared_ptr<composer_view_model::ComposerViewModel> viewModel() const
    {
        return viewModel_.lock();
    }
    // Cut, paste, delete, trim, split, audio level and, when offered, person masking.
    [[nodiscard]] const std::vector<composer_view_model::ComposerViewModel::ActionStream>& stateObservables();

    [[nodiscard]] bool isVisible() const { return isVisible_; }
    std::vector<QPointer<QWidget>> excludedViews;
    std::vector<QPointer<QWidget>> includedViews;

    // Slides the panel up into the host's view, above `aboveView` in stacking order, centred on `anchor`'s
    // middle and resting 8 points above its top edge.
    void show(platform::ui::ViewController& host, QWidget* aboveView, QWidget* anchor);
    // Slides it down and takes it off the host; fulfilled once it is gone (also when the slide is interrupted).
    platform::async::Promise<void> hide();

    void copy();
    // The editor's keys for the panel: Ctrl+X, Ctrl+C, Ctrl+V and Delete tap its buttons (when enabled), Escape
    // hides it. The panel takes them itself while it has the focus. True when the key was the panel's.
    bool handleKey(const QKeyEvent& event);

    void refreshControls(const model::CompositionDocument& document);
    [[nodiscard]] int panelHeight(const std::optional<model::CompositionDocument>& document) const;
    [[nodiscard]] bool isPersonMaskingOffered() const;

    // The outlets of the layout, for the editor's key mapping and for tests.
    struct Outlets {
        platform::ui::Button* editCutButton = nullptr;
        platform::ui::Button* editCopyButton = nullptr;
        platform::ui::Button* editPasteButton = nullptr;
        platform::ui::Button* editDeleteButton = nullptr;
        platform::ui::Button* editTrimButton = nullptr;
        platform::ui::Button* editSplitButton = nullptr;
        QLabel* editCutLabel = nullptr;
        QLabel* editCopyLabel = nullptr;
        QLabel* editPasteLabel = nullptr;
        QLabel* editDeleteLabel = nullptr;
        QLabel* editTrimLabel = nullptr;
        QLabel* editSplitLabel = nullptr;
        QLabel* audioLevelGroupLabel = nullptr;
        QLabel* audioLevelLabel = nullptr;
        platform::ui::Slider* audioLevelSlider = nullptr;
        QWidget* audioLevelView = nullptr;
        QLabel* personMaskingGroupLabel = nullptr;
        platform::ui::Switch* personMaskingSwitch = nullptr;
        QWidget* personMaskingView = nullptr;
    };
    [[nodiscard]] const Outlets& outlets();
    // The alert shown when person masking slowed the camera down, while it is up.
    [[nodiscard]] QMessageBox* warningAlert() const { return warning_; }
    // The alert shown when the program holding the clipboard did not send a paste, while it is up.
    [[nodiscard]] QMessageBox* pasteAlert() const { return pasteAlert_; }

    void touchReportingViewDidReportTouch() override;

protected:
    void viewDidLoad() override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The panel's surface and its edit buttons in the appearance's colours.
    void applyColors(platform::ui::Appearance appearance);
    using Action = composer_view_model::ComposerStateAction;
    using State = composer_view_model::ComposerState;

    void buildStateObservables();
    void handleState(const State& state, const std::shared_ptr<double>& checkTime);
    void handlePersonMasking(const model::CompositionDocument& document, const std::shared_ptr<double>& checkTime);
    void showWarning();
    // One paste: the pasteboard read, then its content pasted once it has come. Ending the subscription (another
    // paste, the editor gone) drops the read and its answer.
    [[nodiscard]] platform::reactive::Observable<Action> pasteActions();
    void showPasteNotAnswered();
    void present(QMessageBox& alert);
    void blink(platform::ui::Button* button);
    // False when nothing could be copied or the copy failed.
    bool copySelection(platform::ui::Button* blinking);
    void place(double offset);
    void arrangeSimpleRows();
    void animateHeight(int height);
    [[nodiscard]] Action deleteAction() const;
    void hideAndReport();

    platform::reactive::DisposeBag disposeBag_;
    Outlets outlets_;
    std::vector<composer_view_model::ComposerViewModel::ActionStream> stateObservables_;
    bool stateObservablesBuilt_ = false;
    bool isSimpleUIStyle_;
    bool isVisible_ = false;
    LayerPanelEnvironment environment_;
    std::weak_ptr<composer_view_model::ComposerViewModel> viewModel_;
    std::optional<platform::reactive::Disposable> viewModelSubscription_;
    QPointer<common::TouchReportingView> touchReportingView_;
    QPointer<QWidget> anchor_;
    // How far below its resting place the panel is (0: at rest, its height: out of sight).
    double offset_ = 0;
    int height_ = advancedHeight;
    std::optional<std::function<void()>> pendingHideCompletion_;
    QPointer<QMessageBox> warning_;
    QPointer<QMessageBox> pasteAlert_;
};

} // namespace composed_element_tools_view
