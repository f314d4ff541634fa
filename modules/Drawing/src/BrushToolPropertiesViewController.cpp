#include "Drawing/BrushToolPropertiesViewController.hpp"

#include "BrushSizeSampleView.hpp"
#include "Drawing/SharedControlReducers.hpp"

#include <Common/ControlBuilders.hpp>
#include <Common/SliderBinding.hpp>

#include <platform/ui/Fonts.hpp>

#include <cmath>

namespace drawing {

namespace {

constexpr int sliderWidth = 212;
constexpr int sliderHeight = 57;
constexpr int pressureWidth = 88;
constexpr QSize switchSize { 47, 31 };

bool isBrush(StrokeToolType type)
{
    return type == StrokeToolType::brush;
}

} // namespace

BrushToolPropertiesViewController::BrushToolPropertiesViewController(StrokeToolType strokeToolType)
    : DrawingToolPropertiesViewController(
        QSize(isBrush(strokeToolType) && pencilDetectedRelay().value() ? penWidth : narrowWidth, panelHeight))
    , strokeToolType_(strokeToolType)
    , unplacedSlider_(std::make_unique<common::LabeledSlider>(
          isBrush(strokeToolType) ? QStringLiteral("Brush Size:") : QStringLiteral("Eraser Size:"), false, 1.0F, 60.0F,
          1.0F))
    , unplacedPressureView_(std::make_unique<QWidget>())
    , sizeLabeledSlider_(unplacedSlider_.get())
    , pressureView_(unplacedPressureView_.get())
    , pressureLabel_(new platform::ui::Label(QStringLiteral("PRESSURE:"), pressureView_))
    , pressureSwitch_(common::makeSwitch(new platform::ui::Switch(pressureView_), false))
{
    pressureLabel_->setFont(platform::ui::systemFont(13));
    pressureLabel_->setAlignment(Qt::AlignCenter);
    pressureLabel_->setGeometry(0, 6, pressureWidth, 21);
    pressureSwitch_->setGeometry(
        (pressureWidth - switchSize.width()) / 2, 6 + 21, switchSize.width(), switchSize.height());
    pressureSwitch_->setToolTip(tr("Pen pressure changes the stroke's width"));

    const QPointer<BrushToolPropertiesViewController> weakPanel(this);
    common::sliderControlEvents(sizeLabeledSlider_->slider())
        .subscribe([weakPanel](const common::SliderControlEvent& event) {
            if (!weakPanel) {
                return;
            }
            if (event.kind() == common::SliderControlEvent::Kind::began) {
                weakPanel->showSampleView();
            } else if (event.kind() == common::SliderControlEvent::Kind::ended) {
                weakPanel->removeSampleView();
            }
        })
        .disposed(disposeBag());

    const bool brush = isBrush(strokeToolType);
    const SliderUpdate writingSize = [brush](const model::DrawingSequenceDocument& document, float value) {
        auto next = document;
        (brush ? next.brushSize : next.eraserSize) = std::round(value);
        return next;
    };
    stateObservables_.push_back(
        labeledSliderReducers(brush ? DrawingAction::brushSizeModified : DrawingAction::eraserSizeModified, writingSize,
            *sizeLabeledSlider_));
    if (!brush) {
        return;
    }
    stateObservables_.push_back(pressureSwitch_->toggles().map([weakPanel](bool) -> DrawingReducer {
        const bool isOn = weakPanel && weakPanel->pressureSwitch_->isChecked();
        return weakPanel ? weakPanel->pressureReducer(isOn) : noChangeReducer();
    }));
    pencilDetectedRelay()
        .subscribe([weakPanel](bool detected) {
            if (weakPanel) {
                weakPanel->fitToPen(detected);
            }
        })
        .disposed(disposeBag());
}

BrushToolPropertiesViewController::~BrushToolPropertiesViewController()
{
    widthAnimation_.stop();
    removeSampleView();
}

const BrushSizeSampleView* BrushToolPropertiesViewController::sampleView() const
{
    return sampleView_.data();
}

std::optional<model::DrawingToolType> BrushToolPropertiesViewController::toolType() const
{
    return isBrush(strokeToolType_) ? model::DrawingToolType::brush : model::DrawingToolType::eraser;
}

DrawingReducer BrushToolPropertiesViewController::pressureReducer(bool isOn) const
{
    const QPointer<const BrushToolPropertiesViewController> weakPanel(this);
    return [weakPanel, isOn](const DrawingModel& model) -> std::optional<DrawingState> {
        if (!weakPanel || !weakPanel->store() || model.document.isPressureEnabled == isOn) {
            return std::nullopt;
        }
        auto document = model.document;
        document.isPressureEnabled = isOn;
        return DrawingState { DrawingModel { std::move(document), {}, std::nullopt },
            DrawingAction::isPressureEnabledModified };
    };
}

bool BrushToolPropertiesViewController::refreshes(const DrawingState& state) const
{
    switch (state.action.value()) {
    case DrawingAction::initState:
    case DrawingAction::undo:
    case DrawingAction::brushSizeModified:
    case DrawingAction::eraserSizeModified:
        return true;
    default:
        return false;
    }
}

void BrushToolPropertiesViewController::refresh(const DrawingModel& model)
{
    const auto& document = model.document;
    const bool brush = isBrush(strokeToolType_);
    const double size = brush ? document.brushSize : document.eraserSize;
    sizeLabeledSlider_->setValue(static_cast<float>(size));
    pressureSwitch_->setChecked(document.isPressureEnabled);
    if (sampleView_) {
        sampleView_->update(size, brush ? std::optional(document.fillColor) : std::nullopt);
    }
}

void BrushToolPropertiesViewController::showSampleView()
{
    QWidget* superview = isViewLoaded() ? view()->parentWidget() : nullptr;
    if (superview == nullptr) {
        return;
    }
    removeSampleView();
    const QRect frame = view()->geometry();
    auto* sample = new BrushSizeSampleView(superview);
    sample->setGeometry(
        frame.x() + frame.width() / 2 - sampleSide / 2, frame.top() - sampleSide - sampleGap, sampleSide, sampleSide);
    sample->show();
    sample->raise();
    sampleView_ = sample;
}

void BrushToolPropertiesViewController::removeSampleView()
{
    delete sampleView_.data();
}

void BrushToolPropertiesViewController::fitToPen(bool penDetected)
{
    const int target = penDetected ? penWidth : narrowWidth;
    const int from = preferredContentSize().width();
    if (!isViewLoaded() || view()->parentWidget() == nullptr) {
        widthAnimation_.stop();
        setPreferredContentSize(QSize(target, panelHeight));
        pressureView_->setVisible(penDetected);
        return;
    }
    if (from == target) {
        return;
    }
    const QPointer<BrushToolPropertiesViewController> weakPanel(this);
    widthAnimation_ = platform::ui::Animator::animate(
        platform::ui::Timing {
            std::chrono::milliseconds(250), platform::ui::Easing::linear, std::nullopt, std::chrono::milliseconds(0) },
        [weakPanel, from, target](double progress) {
            if (weakPanel) {
                const int width = static_cast<int>(std::lround(from + (target - from) * progress));
                weakPanel->setPreferredContentSize(QSize(width, panelHeight));
            }
        },
        [weakPanel, penDetected](bool) {
            if (weakPanel) {
                weakPanel->pressureView_->setVisible(penDetected);
            }
        },
        this);
}

void BrushToolPropertiesViewController::viewDidLoad()
{
    DrawingToolPropertiesViewController::viewDidLoad();
    QWidget* content = contentView();
    unplacedSlider_.release()->setParent(content);
    sizeLabeledSlider_->setGeometry(0, 6, sliderWidth, sliderHeight);
    // The eraser keeps the switch in step with the document but never shows it.
    unplacedPressureView_.release()->setParent(content);
    pressureView_->setGeometry(penWidth - pressureWidth, 0, pressureWidth, panelHeight);
    pressureView_->setVisible(isBrush(strokeToolType_) && pencilDetectedRelay().value());
}

void BrushToolPropertiesViewController::viewWillAppear(bool animated)
{
    DrawingToolPropertiesViewController::viewWillAppear(animated);
    if (isBrush(strokeToolType_)) {
        const bool detected = pencilDetectedRelay().value();
        widthAnimation_.stop();
        setPreferredContentSize(QSize(detected ? penWidth : narrowWidth, panelHeight));
        pressureView_->setVisible(detected);
    }
}

} // namespace drawing
