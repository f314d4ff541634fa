#pragma once

#include <ComposerTools/ComposedElementTool.hpp>
#include <ComposerTools/MaskModel.hpp>

#include <platform/reactive/Observable.hpp>

#include <QImage>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace platform::ui {
class TapGestureRecognizer;
} // namespace platform::ui

namespace common {
class StrokeGestureRecognizer;
} // namespace common

namespace composer_tools {

// A subtool's property view in the mask panel; the mask tool shows only the active subtool's.
class MaskToolView : public QWidget {
public:
    using QWidget::QWidget;
    [[nodiscard]] virtual model::MaskToolType toolType() const = 0;
};

// One of the mask tool's five subtools. The mask tool hands it the canvas gestures while it is active; its edits
// are mutators of the mask store.
class MaskSubtool {
public:
    virtual ~MaskSubtool() = default;

    // The panel button's images: normal (small) and selected (large).
    [[nodiscard]] virtual std::pair<QImage, QImage> buttonImage() const = 0;
    // The edits of the subtool's own controls.
    [[nodiscard]] virtual std::vector<platform::reactive::Observable<MaskMutation>> stateObservables() const = 0;
    [[nodiscard]] virtual const std::shared_ptr<MaskStore>& store() const = 0;
    virtual void setStore(std::shared_ptr<MaskStore> store) = 0;
    [[nodiscard]] virtual model::MaskToolType toolType() const = 0;
    [[nodiscard]] virtual MaskToolView* toolView() const = 0;
    [[nodiscard]] virtual bool hasOverlay() const = 0;
    virtual void draw(QWidget& view, QPainter& context, const ViewToImageTransformProvider& transformProvider) = 0;
    // Each event of the tap and the stroke recognizer while the subtool is active; none when it means nothing.
    virtual std::optional<MaskMutation> tapMutator(
        platform::ui::TapGestureRecognizer& recognizer, const ViewToImageTransformProvider& transformProvider)
        = 0;
    virtual std::optional<MaskMutation> strokeMutator(common::StrokeGestureRecognizer& recognizer,
        const ViewToImageTransformProvider& transformProvider, InsetViewInstaller& insetViewInstaller)
        = 0;
};

} // namespace composer_tools
