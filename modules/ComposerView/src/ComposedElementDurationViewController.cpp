#include <ComposerView/ComposedElementDurationViewController.hpp>

#include <AppSettings/AppSettings.hpp>
#include <ComposerViewModel/SliderStateActions.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <Worker/DocumentEdits.hpp>

#include <Common/Constants.hpp>

#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace composer_view {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;

namespace {

constexpr QSize panelSize { 212, 70 };
constexpr int sliderMargin = 6;
constexpr int sliderHeight = 57;
constexpr std::int64_t ticksPerSecond = 60;

// The drag's touch-down document, layer and row-mates: every step of the drag retimes from them.
struct ComposedElementDurationScratchState {
    model::CompositionDocument compositionDocument;
    model::ComposedElement composedElement;
    std::vector<model::ComposedElement> othersOnLayer;
};

std::vector<model::ComposedElement> othersOnLayer(
    const model::CompositionDocument& document, const model::ComposedElement& layer)
{
    std::vector<model::ComposedElement> others;
    for (const auto& other : document.composition.composedElements) {
        if (other.layerIndex == layer.layerIndex && other.id != layer.id) {
            others.push_back(other);
        }
    }
    return others;
}

} // namespace

QString DurationLabeledSlider::valueText(float value) const
{
    const auto index = static_cast<std::size_t>(std::clamp(std::round(value), 0.0F,
        static_cast<float>(ComposedElementDurationViewController::durations.size() - 1)));
    return ComposedElementDurationViewController::durationText(ComposedElementDurationViewController::durations[index]);
}

// Closes the panel at the first touch outside it.
class ComposedElementDurationViewController::OutsideTouch final : public common::TouchReportingViewDelegate {
public:
    explicit OutsideTouch(ComposedElementDurationViewController& panel) : panel_(&panel) { }
    void touchReportingViewDidReportTouch() override
    {
        if (panel_) {
            panel_->hide().catchError([](const std::exception_ptr&) { });
        }
    }

private:
    QPointer<ComposedElementDurationViewController> panel_;
};

ComposedElementDurationViewController::ComposedElementDurationViewController(app_settings::AppSettings* settings)
    : ToolPropertiesViewController(panelSize)
    , settings_(settings != nullptr ? settings : &app_settings::AppSettings::shared())
    , sliderUntilLoaded_(std::make_unique<DurationLabeledSlider>(
          QStringLiteral("Duration:"), false, 0.0F, static_cast<float>(durations.size() - 1), 1.0F))
    , outsideTouch_(std::make_shared<OutsideTouch>(*this))
{
    durationLabeledSlider_ = sliderUntilLoaded_.get();
    durationLabeledSlider_->slider()->installEventFilter(this);
    stateObservables_.push_back(dragActions());
    stateObservables_.push_back(minusActions_.asObservable());
    stateObservables_.push_back(plusActions_.asObservable());
    connect(durationLabeledSlider_->decrementButton(), &QPushButton::clicked, this, [this] { step(-1); });
    connect(durationLabeledSlider_->incrementButton(), &QPushButton::clicked, this, [this] { step(1); });
}

ComposedElementDurationViewController::~ComposedElementDurationViewController()
{
    if (touchReportingView_) {
        delete touchReportingView_.data();
    }
}

void ComposedElementDurationViewController::viewDidLoad()
{
    ToolPropertiesViewController::viewDidLoad();
    auto* layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(sliderMargin, sliderMargin, sliderMargin, 0);
    durationLabeledSlider_->setFixedHeight(sliderHeight);
    // The content view owns the slider from here on.
    layout->addWidget(sliderUntilLoaded_.release());
    layout->addStretch();
    view()->installEventFilter(this);
}

bool ComposedElementDurationViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape && isVisible()) {
            hide().catchError([](const std::exception_ptr&) { });
            return true;
        }
        // The focused slider steps through the table, one finished change per key.
        if (watched == durationLabeledSlider_->slider()) {
            if (key == Qt::Key_Left || key == Qt::Key_Down) {
                step(-1);
                return true;
            }
            if (key == Qt::Key_Right || key == Qt::Key_Up) {
                step(1);
                return true;
            }
        }
    }
    return ToolPropertiesViewController::eventFilter(watched, event);
}

std::size_t ComposedElementDurationViewController::openingIndex(std::int64_t durationTicks)
{
    const std::int64_t seconds = durationTicks / ticksPerSecond;
    const auto found = std::find(durations.begin(), durations.end(), seconds);
    return found == durations.end() ? fallbackIndex : static_cast<std::size_t>(found - durations.begin());
}

QString ComposedElementDurationViewController::durationText(std::int64_t seconds)
{
    if (seconds == 1) {
        return QStringLiteral("1 second");
    }
    if (seconds < 60) {
        return QStringLiteral("%1 seconds").arg(seconds);
    }
    if (seconds == 60) {
        return QStringLiteral("1 minute");
    }
    return QStringLiteral("%1 minutes").arg(seconds / 60);
}

std::size_t ComposedElementDurationViewController::sliderIndex() const
{
    return static_cast<std::size_t>(std::clamp(
        std::round(durationLabeledSlider_->value()), 0.0F, static_cast<float>(durations.size() - 1)));
}

void ComposedElementDurationViewController::show(const model::ComposedElement& layer,
    platform::ui::ViewController& parent, QWidget* above, platform::ui::XAxisAnchor centerX,
    platform::ui::YAxisAnchor bottom)
{
    if (isVisible()) {
        return;
    }
    durationLabeledSlider_->setValue(static_cast<float>(openingIndex(layer.duration())));
    layerId_ = layer.id;
    elementType_ = layer.element.elementType();
    QWidget* parentView = parent.view();
    auto* touchView = new common::TouchReportingView(
        { QPointer<QWidget>(view()) }, {}, outsideTouch_, parentView->rect(), parentView);
    touchReportingView_ = touchView;
    touchView->show();
    ToolPropertiesViewController::show(parent, above, centerX, bottom);
}

platform::async::Promise<void> ComposedElementDurationViewController::hide()
{
    if (elementType_) {
        settings_->setDefaultDuration(durations[sliderIndex()], *elementType_);
    }
    layerId_.reset();
    elementType_.reset();
    if (touchReportingView_) {
        delete touchReportingView_.data();
    }
    return ToolPropertiesViewController::hide();
}

void ComposedElementDurationViewController::documentChanged(const model::CompositionDocument& document)
{
    if (layerId_ && !targetLayer(document)) {
        hide().catchError([](const std::exception_ptr&) { });
    }
}

std::optional<model::ComposedElement> ComposedElementDurationViewController::targetLayer(
    const model::CompositionDocument& document) const
{
    const auto& selected = document.selectedComposedElement;
    if (!selected || !layerId_ || selected->id != *layerId_) {
        return std::nullopt;
    }
    // The selection is a copy of the layer: the layer itself must still be in the composition.
    const auto& layers = document.composition.composedElements;
    const QUuid id = *layerId_;
    if (std::none_of(layers.begin(), layers.end(), [&id](const model::ComposedElement& each) { return each.id == id; })) {
        return std::nullopt;
    }
    return selected;
}

std::optional<model::CompositionDocument> ComposedElementDurationViewController::retiming(
    const model::CompositionDocument& document, const model::ComposedElement& layer,
    const std::vector<model::ComposedElement>& othersOnLayer, std::size_t index)
{
    const std::int64_t ticks = durations.at(index) * ticksPerSecond;
    const auto retimed
        = worker::settingSelectedTiming(document, document.playheadTick, layer.startTick, 0, { 0, ticks });
    if (!retimed) {
        return std::nullopt;
    }
    return worker::settingSelectedStartTick(*retimed, layer.startTick, othersOnLayer).value_or(*retimed);
}

ComposedElementDurationViewController::ActionStream ComposedElementDurationViewController::dragActions()
{
    const QPointer<ComposedElementDurationViewController> self(this);
    const StateAction began { [self](const ComposerState& state) -> std::optional<ComposerState> {
        const auto layer = self ? self->targetLayer(state.document) : std::nullopt;
        if (!layer) {
            return std::nullopt;
        }
        return ComposerState { state.document, ComposerStateMutation::provisional,
            ComposedElementDurationScratchState { state.document, *layer, othersOnLayer(state.document, *layer) },
            state.toolState };
    } };
    const auto moved = [](float value) {
        const auto index = static_cast<std::size_t>(
            std::clamp(std::round(value), 0.0F, static_cast<float>(durations.size() - 1)));
        return StateAction { [index](const ComposerState& state) -> std::optional<ComposerState> {
            const auto* scratch = std::any_cast<ComposedElementDurationScratchState>(&state.scratchState);
            if (scratch == nullptr) {
                return std::nullopt;
            }
            auto document
                = retiming(scratch->compositionDocument, scratch->composedElement, scratch->othersOnLayer, index);
            if (!document) {
                return std::nullopt;
            }
            return ComposerState {
                std::move(*document), ComposerStateMutation::composedElementTrimmed, state.scratchState, state.toolState
            };
        } };
    };
    const StateAction ended { [](const ComposerState& state) -> std::optional<ComposerState> {
        if (std::any_cast<ComposedElementDurationScratchState>(&state.scratchState) == nullptr) {
            return std::nullopt;
        }
        const auto mutation = state.lastMutation == ComposerStateMutation::composedElementTrimmed
            ? ComposerStateMutation::composedElementOpEnded
            : ComposerStateMutation::provisional;
        return ComposerState { state.document, mutation, {}, state.toolState };
    } };
    return composer_view_model::sliderStateActions(durationLabeledSlider_->slider(), began, moved, ended);
}

ComposedElementDurationViewController::StateAction ComposedElementDurationViewController::stepAction(
    std::size_t index) const
{
    const QPointer<const ComposedElementDurationViewController> self(this);
    return StateAction { [self, index](const ComposerState& state) -> std::optional<ComposerState> {
        const auto layer = self ? self->targetLayer(state.document) : std::nullopt;
        if (!layer) {
            return std::nullopt;
        }
        auto document = retiming(state.document, *layer, othersOnLayer(state.document, *layer), index);
        if (!document) {
            return std::nullopt;
        }
        return ComposerState { std::move(*document), ComposerStateMutation::composedElementTrimmed, {}, state.toolState };
    } };
}

void ComposedElementDurationViewController::step(int direction)
{
    const auto next = static_cast<std::int64_t>(sliderIndex()) + direction;
    if (next < 0 || next >= static_cast<std::int64_t>(durations.size())) {
        return;
    }
    const auto index = static_cast<std::size_t>(next);
    durationLabeledSlider_->setValue(static_cast<float>(index));
    (direction < 0 ? minusActions_ : plusActions_).onNext(stepAction(index));
}

} // namespace composer_view
