#pragma once

#include <ComposerView/LowerToolbarElementType.hpp>
#include <ComposerView/LowerToolbarLayout.hpp>

#include <ComposerTools/ComposedElementToolType.hpp>
#include <ComposerViewModel/ComposerViewModel.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/ViewController.hpp>

#include <QLabel>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

namespace time_label_view {
class TimeLabelView;
}

namespace composer_view {

// The editor's lower toolbar: the play-time label under the timeline's playhead cursor with the play button, the
// edit button of drawing and text layers, and the chroma, crop and mask tool buttons of raster layers. It
// publishes its taps and follows the editor's states on its own. Main thread.
class ComposerLowerToolViewController final : public platform::ui::ViewController {
public:
    // `cursorView` is the timeline's playhead cursor, which the time label stays centred under.
    ComposerLowerToolViewController(QWidget& cursorView, bool isSimpleUIStyle);
    ~ComposerLowerToolViewController() override;

    // Once, never none; a second call stops the program.
    void setViewModel(const std::shared_ptr<composer_view_model::ComposerViewModel>& viewModel);

    [[nodiscard]] const platform::reactive::Observable<platform::reactive::Unit>& playButtonObservable() const
    {
        return *playButtonObservable_;
    }
    [[nodiscard]] const platform::reactive::Observable<platform::reactive::Unit>& editButtonObservable() const
    {
        return *editButtonObservable_;
    }
    // Chroma, crop, mask.
    [[nodiscard]] const std::vector<platform::reactive::Observable<composer_tools::ComposedElementToolType>>&
    toolButtonObservables() const
    {
        return toolButtonObservables_;
    }

    [[nodiscard]] platform::ui::Button* playButton() const { return playButton_; }
    [[nodiscard]] platform::ui::Button* editButton() const { return editButton_; }
    [[nodiscard]] const std::vector<platform::ui::Button*>& toolButtons() const { return toolButtons_; }
    [[nodiscard]] time_label_view::TimeLabelView* timeLabelView() const { return timeLabelView_; }
    [[nodiscard]] QWidget* toolButtonsView() const { return toolButtonsView_; }
    [[nodiscard]] QLabel* timelineResizeImageView() const { return timelineResizeImageView_; }
    [[nodiscard]] QString editButtonImageName() const { return editImageName_; }
    [[nodiscard]] const LowerToolbarLayout& currentLayout() const { return layout_; }
    // Places the time label under the cursor again, after the screen around both has been laid out.
    void followCursor() { layOut(); }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didMoveToParent(platform::ui::ViewController* parent) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    // The bar, the time label's backing and the buttons in the appearance's colours.
    void applyColors(platform::ui::Appearance appearance);
    void showElementType(LowerToolbarElementType type);

    QPointer<QWidget> cursorView_;
    QSet<QObject*> cursorAncestors_;
    bool isSimpleUIStyle_;
    QPointer<QWidget> labelView_;
    QPointer<time_label_view::TimeLabelView> timeLabelView_;
    QPointer<QWidget> toolButtonsView_;
    QPointer<platform::ui::Button> playButton_;
    QPointer<QWidget> editButtonContainerView_;
    QPointer<platform::ui::Button> editButton_;
    std::vector<platform::ui::Button*> toolButtons_;
    QPointer<QLabel> timelineResizeImageView_;
    QString editImageName_;
    LowerToolbarLayout layout_;
    // Made once the buttons exist, in the initialiser.
    std::optional<platform::reactive::Observable<platform::reactive::Unit>> playButtonObservable_;
    std::optional<platform::reactive::Observable<platform::reactive::Unit>> editButtonObservable_;
    std::vector<platform::reactive::Observable<composer_tools::ComposedElementToolType>> toolButtonObservables_;
    bool hasViewModel_ = false;
    platform::reactive::DisposeBag disposeBag_;
};

} // namespace composer_view
