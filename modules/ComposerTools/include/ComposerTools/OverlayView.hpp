#pragma once

#include <ComposerTools/ComposedElementTool.hpp>

#include <QWidget>

#include <memory>

namespace composer_tools {

// The see-through view above the element tools canvas; the active tool draws its handles and frames on it.
class OverlayView : public QWidget {
public:
    explicit OverlayView(QWidget* parent = nullptr);

    std::weak_ptr<const ViewToImageTransformProvider> transformProvider;
    std::shared_ptr<ViewDrawingDelegate> drawingDelegate;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace composer_tools
