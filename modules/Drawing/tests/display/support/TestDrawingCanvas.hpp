#pragma once

// A drawing canvas for the tools' tests, standing in for the editor's: the store with its undo stack, the
// drawing tools, the real recognizers with their failure requirements and delays, pan and zoom,
// the colour button's picker drag, Ctrl+Z and Ctrl+Shift+Z, and the elements and overlay painted.
#include <Drawing/ColorPicker.hpp>
#include <Drawing/DocumentEditing.hpp>
#include <Drawing/DrawingElements.hpp>
#include <Drawing/DrawingStore.hpp>
#include <Drawing/FillTool.hpp>
#include <Drawing/ShapeModifyTool.hpp>
#include <Drawing/ShapeTools.hpp>
#include <Drawing/StrokeTool.hpp>
#include <Drawing/TransformTool.hpp>

#include <Common/PanZoomGestureRecognizer.hpp>

#include <platform/reactive/Relays.hpp>
#include <platform/ui/Appearance.hpp>
#include <platform/ui/PanGestureRecognizer.hpp>

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

namespace drawing_test {

class TestDrawingCanvas : public QWidget, public common::CanvasTransformProvider {
public:
    using DrawOverride
        = std::function<void(QPainter&, const drawing::DrawingModel&, const common::CanvasTransformProvider&)>;

    explicit TestDrawingCanvas(const model::DrawingSequenceDocument& document)
        : colorButton(this)
        , stack_(drawing::makeDrawingUndoStack())
        , store_(drawing::makeDrawingStore(document, { reducers_.asObservable() }, stack_))
    {
        setFocusPolicy(Qt::StrongFocus);
        colorButton.setText(QStringLiteral("Colour"));
        colorButton.setGeometry(4, 4, 64, 28);
        tools_[model::DrawingToolType::brush] = std::make_unique<drawing::StrokeTool>(drawing::StrokeToolType::brush);
        tools_[model::DrawingToolType::rectangle] = std::make_unique<drawing::RectangleTool>();
        tools_[model::DrawingToolType::ellipse] = std::make_unique<drawing::EllipseTool>();
        tools_[model::DrawingToolType::polygon] = std::make_unique<drawing::PolygonTool>();
        tools_[model::DrawingToolType::flower] = std::make_unique<drawing::FlowerTool>();
        tools_[model::DrawingToolType::fill] = std::make_unique<drawing::FillTool>();
        tools_[model::DrawingToolType::eraser] = std::make_unique<drawing::StrokeTool>(drawing::StrokeToolType::eraser);
        tools_[model::DrawingToolType::transform] = std::make_unique<drawing::TransformTool>();
        tools_[model::DrawingToolType::modify] = std::make_unique<drawing::ShapeModifyTool>();
        activeTool_ = tools_.at(model::DrawingToolType::brush).get();

        panZoom_.setSingleTouchAllowed(false);
        longPress_.setDelaysTouchesBegan(true);
        longPress_.requireToFail(&panZoom_);
        tap_.setDelaysTouchesBegan(true);
        tap_.requireToFail(&panZoom_);
        tap_.requireToFail(&longPress_);
        stroke_.setDelaysTouchesBegan(true);
        stroke_.requireToFail(&panZoom_);
        for (platform::ui::GestureRecognizer* recognizer :
            std::initializer_list<platform::ui::GestureRecognizer*> { &panZoom_, &longPress_, &tap_, &stroke_ }) {
            recognizer->attach(this);
        }
        picker_.setDelaysTouchesBegan(true);
        picker_.attach(&colorButton);

        QObject::connect(&stroke_, &platform::ui::GestureRecognizer::action, this, [this] {
            if (const auto handler = activeTool_->handleStrokeGesture()) {
                reducers_.accept(handler(stroke_, *this));
            }
        });
        QObject::connect(&longPress_, &platform::ui::GestureRecognizer::action, this, [this] {
            if (const auto handler = activeTool_->handleLongPressGesture()) {
                reducers_.accept(handler(longPress_, *this));
            }
        });
        QObject::connect(&tap_, &platform::ui::GestureRecognizer::action, this, [this] {
            if (const auto handler = activeTool_->handleSingleTapGesture()) {
                reducers_.accept(handler(tap_, *this));
            }
        });
        QObject::connect(&panZoom_, &platform::ui::GestureRecognizer::action, this,
            [this](platform::ui::GestureState state) { reducers_.accept(viewReducer(state)); });
        QObject::connect(&picker_, &platform::ui::GestureRecognizer::action, this,
            [this](platform::ui::GestureState state) { reducers_.accept(pickerReducer(state)); });

        subscription_ = store_->stateObservable().subscribe([this](const drawing::DrawingState& state) {
            if (drawing::choosesActiveTool(state.action, state.model.document, activeTool_->toolType())) {
                activateSelectedTool(state.model.document.selectedTool);
            }
            update();
        });
    }

    ~TestDrawingCanvas() override { subscription_.dispose(); }

    drawing::DrawingStore& store() { return *store_; }
    drawing::DrawingUndoStack& undoStack() { return *stack_; }
    const drawing::Tool& activeTool() const { return *activeTool_; }
    void send(const drawing::DrawingReducer& reducer) { reducers_.accept(reducer); }

    void selectTool(model::DrawingToolType type)
    {
        send([type](const drawing::DrawingModel& model) {
            auto next = model;
            next.document.selectedTool = type;
            return std::optional(drawing::DrawingState { next, drawing::DrawingAction::selectedToolModified });
        });
    }

    QTransform viewToCanvasTransform() const override { return canvasToViewTransform().inverted(); }
    QTransform canvasToViewTransform() const override
    {
        const auto& document = store_->model().document;
        const double scale = document.viewScale;
        return QTransform::fromTranslate(-document.viewCenter.x(), -document.viewCenter.y())
            * QTransform::fromScale(scale, scale) * QTransform::fromTranslate(width() / 2.0, height() / 2.0);
    }
    QTransform canvasToViewToRendererTransform() const override { return canvasToViewTransform(); }

    QPushButton colorButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool light = platform::ui::currentAppearance() == platform::ui::Appearance::light;
        painter.fillRect(rect(), light ? QColor(242, 242, 247) : QColor(28, 28, 30));
        const auto model = store_->model();
        if (const auto* drawing = drawing::selectedDrawing(model.document)) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            drawing::drawDrawingElements(painter, canvasToViewTransform(), drawing::drawingElements(*drawing));
            painter.restore();
        }
        if (drawOverride_) {
            drawOverride_(painter, model, *this);
        } else {
            activeTool_->draw(painter, model, *this);
        }
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Undo)) {
            send(drawing::undoReducer(stack_));
        } else if (event->matches(QKeySequence::Redo)) {
            send(drawing::redoReducer(stack_));
        } else {
            QWidget::keyPressEvent(event);
        }
    }

private:
    // Pan and zoom keep the canvas point under the gesture's start where the gesture now is.
    struct ViewGestureScratch {
        QPointF anchor;
        double startScale;
    };

    drawing::DrawingReducer viewReducer(platform::ui::GestureState state)
    {
        using platform::ui::GestureState;
        const QPointF location = panZoom_.location(this);
        const double factor = panZoom_.scale();
        return [this, state, location, factor](
                   const drawing::DrawingModel& model) -> std::optional<drawing::DrawingState> {
            auto next = model;
            if (state == GestureState::began) {
                next.scratchState
                    = ViewGestureScratch { viewToCanvasTransform().map(location), model.document.viewScale };
            }
            const auto* gesture = std::any_cast<ViewGestureScratch>(&next.scratchState);
            if (!gesture) {
                return std::nullopt;
            }
            const double scale = gesture->startScale * factor;
            const QPointF fromCentre = location - QPointF(width() / 2.0, height() / 2.0);
            next.document = model.document.setViewCenterScale(gesture->anchor - fromCentre / scale, scale);
            if (state == GestureState::ended || state == GestureState::cancelled) {
                next.scratchState.reset();
            }
            return drawing::DrawingState { next, drawing::DrawingAction::viewCenterScale };
        };
    }

    drawing::DrawingReducer pickerReducer(platform::ui::GestureState state)
    {
        using platform::ui::GestureState;
        const QPointF location = mapFromGlobal(colorButton.mapToGlobal(picker_.location(&colorButton)));
        switch (state) {
        case GestureState::began:
            drawOverride_ = drawing::drawPickerOverlay;
            return [this, location](const drawing::DrawingModel& model) {
                return std::optional(drawing::handlePickerBegan(model, *this, location));
            };
        case GestureState::changed:
            return [location](
                       const drawing::DrawingModel& model) { return drawing::handlePickerChanged(model, location); };
        case GestureState::ended:
            drawOverride_ = nullptr;
            return drawing::handlePickerEnded;
        case GestureState::cancelled:
            drawOverride_ = nullptr;
            return
                [](const drawing::DrawingModel& model) { return std::optional(drawing::handlePickerCancelled(model)); };
        default:
            return drawing::noChangeReducer();
        }
    }

    void activateSelectedTool(model::DrawingToolType type)
    {
        const auto found = tools_.find(type);
        if (found == tools_.end()) {
            return;
        }
        activeTool_ = found->second.get();
        panZoom_.setEnabled(true);
        const auto enabled = drawing::enabledRecognizers(*activeTool_);
        stroke_.setEnabled(enabled.stroke);
        tap_.setEnabled(enabled.singleTap);
        longPress_.setEnabled(enabled.longPress);
    }

    platform::reactive::PublishRelay<drawing::DrawingReducer> reducers_;
    std::shared_ptr<drawing::DrawingUndoStack> stack_;
    std::map<model::DrawingToolType, std::unique_ptr<drawing::Tool>> tools_;
    const drawing::Tool* activeTool_ = nullptr;
    common::PanZoomGestureRecognizer panZoom_;
    platform::ui::LongPressGestureRecognizer longPress_;
    platform::ui::TapGestureRecognizer tap_;
    common::StrokeGestureRecognizer stroke_;
    platform::ui::PanGestureRecognizer picker_;
    DrawOverride drawOverride_;
    // Declared last: the store's first state already activates a tool.
    std::unique_ptr<drawing::DrawingStore> store_;
    platform::reactive::Disposable subscription_;
};

} // namespace drawing_test
