#pragma once

#include <ComposerTools/MaskEdits.hpp>
#include <ComposerTools/MaskSubtool.hpp>

#include <Common/LabeledImageButtonView.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/Traits.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>
#include <QProgressBar>
#include <QUrl>
#include <QUuid>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::gpu {
class PixelBuffer;
} // namespace platform::gpu

namespace composer_tools {

// Where the People and Subject masks come from: the image cache's original file and the segmentation services.
struct MaskSegmentationServices {
    using Completion = std::function<void(std::shared_ptr<platform::gpu::PixelBuffer>, std::exception_ptr)>;
    using Service = std::function<void(const QUrl&, Completion)>;

    // The original file of a cached image; throws when there is none.
    std::function<QUrl(const QUuid&)> originalFileURL;
    Service personMask;
    Service subjectMask;
    bool isPersonMaskAvailable = false;
    bool isSubjectMaskAvailable = false;

    // The image cache and the person segmentation of this installation.
    static MaskSegmentationServices standard();
};

// The pure panel operations on the mask (each a step of its own).
MaskMutation maskToolSelectionMutation(model::MaskToolType toolType);
MaskMutation maskClearMutation(const QUuid& layerId);
MaskMutation maskInvertMutation(const QUuid& layerId);
// Cuts away everything outside the white of `mask` (scaled to the buffers), keeping the earlier mask inside.
// `done` runs after it whether or not it changed anything.
MaskMutation maskSegmentationMutation(
    std::shared_ptr<platform::gpu::PixelBuffer> mask, const QUuid& layerId, std::function<void()> done);

// The mask tool's panel: a button per subtool, the active subtool's settings, and Clear, Invert and, for image
// layers where the services exist, People and Subject. One row on wide windows; on a narrow upright window the
// settings run across the full width under the buttons.
class MaskToolViewController final : public platform::ui::ViewController {
public:
    static constexpr int wideInnerWidth = 736;
    static constexpr int compactInnerWidth = 360;

    MaskToolViewController(const std::vector<std::shared_ptr<MaskSubtool>>& subtools, const QUuid& composedElementId,
        const std::optional<QUuid>& imageElementId,
        MaskSegmentationServices services = MaskSegmentationServices::standard());
    ~MaskToolViewController() override;

    [[nodiscard]] const std::vector<platform::reactive::Observable<MaskMutation>>& stateObservables() const
    {
        return stateObservables_;
    }
    [[nodiscard]] const std::shared_ptr<MaskStore>& store() const { return store_; }
    void setStore(std::shared_ptr<MaskStore> store);

    [[nodiscard]] const std::vector<QPointer<platform::ui::Button>>& toolButtons() const { return toolButtons_; }
    [[nodiscard]] QWidget* innerView() const { return innerView_; }
    [[nodiscard]] QWidget* toolButtonsStackView() const { return toolButtonsStackView_; }
    [[nodiscard]] QWidget* propertiesContainerView() const { return propertiesContainerView_; }
    [[nodiscard]] QWidget* controlButtonsStackView() const { return controlButtonsStackView_; }
    [[nodiscard]] common::LabeledImageButtonView* clearButton() const { return clearButton_; }
    [[nodiscard]] common::LabeledImageButtonView* invertButton() const { return invertButton_; }
    [[nodiscard]] common::LabeledImageButtonView* peopleButton() const { return peopleButton_; }
    [[nodiscard]] common::LabeledImageButtonView* subjectButton() const { return subjectButton_; }
    [[nodiscard]] QProgressBar* peopleSpinner() const { return peopleSpinner_; }
    [[nodiscard]] bool isCompactLayout() const { return isCompactLayout_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SegmentationControl {
        QPointer<QWidget> container;
        QPointer<common::LabeledImageButtonView> button;
        QPointer<QProgressBar> spinner;
    };
    SegmentationControl makeSegmentationControl(const QString& image, const QString& title);
    platform::reactive::Observable<MaskMutation> segmentationRequests(
        const SegmentationControl& control, const MaskSegmentationServices::Service& service);
    void refresh(const MaskStoreState& state);
    // The selected subtool's button in the standard tint, the others in the unselected one.
    void tintToolButtons(platform::ui::Appearance appearance);
    void layoutViews();

    platform::reactive::DisposeBag disposeBag_;
    QPointer<QWidget> innerView_;
    QPointer<QWidget> toolButtonsStackView_;
    QPointer<QWidget> propertiesContainerView_;
    QPointer<QWidget> controlButtonsStackView_;
    std::vector<QPointer<platform::ui::Button>> toolButtons_;
    std::vector<QPointer<QWidget>> controlButtons_;
    QPointer<common::LabeledImageButtonView> clearButton_;
    QPointer<common::LabeledImageButtonView> invertButton_;
    QPointer<common::LabeledImageButtonView> peopleButton_;
    QPointer<common::LabeledImageButtonView> subjectButton_;
    QPointer<QProgressBar> peopleSpinner_;
    std::vector<platform::reactive::Observable<MaskMutation>> stateObservables_;
    bool isCompactLayout_ = false;
    QUuid composedElementId_;
    std::optional<QUuid> imageElementId_;
    MaskSegmentationServices services_;
    std::shared_ptr<MaskStore> store_;
};

} // namespace composer_tools
