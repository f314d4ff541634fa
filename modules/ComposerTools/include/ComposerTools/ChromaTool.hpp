#pragma once

#include <ComposerTools/ChromaModel.hpp>
#include <ComposerTools/ComposedElementTool.hpp>

#include <Common/UndoStack.hpp>

#include <QPointer>

#include <memory>

namespace platform::ui {
class TapGestureRecognizer;
} // namespace platform::ui

namespace common {
class StrokeGestureRecognizer;
} // namespace common

namespace composer_tools {

class CanvasViewController;
class ChromaToolViewController;

// Keys the layer: the Enabled switch, the sensitivity and the key hue from the hue slider or from an eyedropper
// on the canvas (a click, or a drag that follows the pointer). Every change is an edit of the layer's chroma
// filter that the canvas renders at once.
class ChromaTool final : public ComposedElementTool {
public:
    ChromaTool(const model::ComposedElement& composedElement, CanvasViewController& canvas);
    ~ChromaTool() override;

    QIcon buttonImage() const override;
    const platform::reactive::BehaviorRelay<bool>& canRedoRelay() const override;
    const platform::reactive::BehaviorRelay<bool>& canUndoRelay() const override;
    std::vector<platform::ui::GestureRecognizer*> gestureRecognizers() const override;
    platform::reactive::Observable<ComposedElementToolEdit> observable() const override { return observable_; }
    metal_globals::RendererOptions rendererOptions() const override;
    static constexpr ComposedElementToolType type = ComposedElementToolType::chroma;
    ComposedElementToolType toolType() const override { return type; }
    std::shared_ptr<platform::ui::ViewController> toolViewController() const override;
    platform::reactive::PublishSubject<ComposedElementToolUndoOperation> undoSubject() const override
    {
        return undoSubject_;
    }
    bool drawsOverlay() const override { return false; }
    void didDeactivate() override { }
    void willActivate() override { }
    std::pair<model::ComposedElement, bool> update(const model::ComposedElement& composedElement) override;
    void draw(QWidget&, QPainter&, const ViewToImageTransformProvider&) override { }

    [[nodiscard]] const std::shared_ptr<ChromaStore>& store() const { return store_; }
    [[nodiscard]] const std::shared_ptr<ChromaToolViewController>& panel() const { return toolViewController_; }

private:
    std::shared_ptr<ChromaToolViewController> toolViewController_;
    std::unique_ptr<platform::ui::TapGestureRecognizer> tap_;
    std::unique_ptr<common::StrokeGestureRecognizer> stroke_;
    std::shared_ptr<common::UndoStack<ChromaState>> undoStack_;
    platform::reactive::PublishSubject<ComposedElementToolUndoOperation> undoSubject_;
    std::shared_ptr<ChromaStore> store_;
    platform::reactive::Observable<ComposedElementToolEdit> observable_;
};

} // namespace composer_tools
