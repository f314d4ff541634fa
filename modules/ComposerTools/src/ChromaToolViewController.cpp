#include <ComposerTools/ChromaToolViewController.hpp>

#include "ToolPanelSupport.hpp"

#include <Common/ColorConversions.hpp>
#include <Common/ControlBuilders.hpp>
#include <Common/SliderBinding.hpp>

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace composer_tools {

namespace {

using platform::reactive::Observable;
using platform::reactive::Unit;

const QColor disabledSampleColor(211, 211, 211);

constexpr int margin = 20;
constexpr int rowTop = 3;
constexpr int containerHeight = 31;
constexpr int sampleWidth = 52;
constexpr int wideSliderWidth = 196;

// The colour sample: a rounded patch of the key colour.
class SampleView final : public QWidget {
public:
    using QWidget::QWidget;
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(rect()), 7, 7);
    }
};

int textWidth(const platform::ui::Label* label)
{
    return label->fontMetrics().horizontalAdvance(label->text());
}

} // namespace

ChromaToolViewController::ChromaToolViewController()
{
    // The controls exist from the start: the tool reads their streams before the panel is shown.
    view();
}

void ChromaToolViewController::viewDidLoad()
{
    QWidget* root = view();
    enabledLabel_ = makePanelLabel(root, QStringLiteral("Enabled"));
    enabledSwitch_ = common::makeSwitch(new platform::ui::Switch(root), false);
    sensitivityLabel_ = makePanelLabel(root, QStringLiteral("Sensitivity:"));
    sensitivityValueLabel_ = makePanelLabel(root, QString());
    sensitivitySlider_ = common::makeSlider(new platform::ui::Slider(root), 0, 1, defaultChromaThreshold);
    installSliderKeySteps(sensitivitySlider_);
    chromaLabel_ = makePanelLabel(root, QStringLiteral("Chroma Key"));
    chromaContainerView_ = new QWidget(root);
    sampleView_ = new SampleView(chromaContainerView_);
    colorSlider_ = new ChromaSlider(chromaContainerView_);
    setSampleColor(disabledSampleColor);
    root->installEventFilter(this);
    QWidget::setTabOrder(enabledSwitch_, colorSlider_);
    QWidget::setTabOrder(colorSlider_, sensitivitySlider_);
    layoutViews();
}

const std::vector<Observable<ChromaMutation>>& ChromaToolViewController::stateObservables()
{
    if (stateObservables_) {
        return *stateObservables_;
    }
    const QPointer<ChromaToolViewController> weakSelf(this);
    Observable<ChromaMutation> enabled = enabledSwitch_->toggles().flatMap([weakSelf](bool) {
        if (weakSelf.isNull() || weakSelf->enabledSwitch_.isNull()) {
            return Observable<ChromaMutation>::empty();
        }
        return Observable<ChromaMutation>::just(enabledReducer(weakSelf->enabledSwitch_->isChecked()));
    });
    const QPointer<ChromaSlider> weakSlider(colorSlider_.data());
    Observable<ChromaMutation> hue = colorSlider_->touchDowns().flatMap([weakSlider](Unit) {
        if (weakSlider.isNull()) {
            return Observable<ChromaMutation>::empty();
        }
        const Observable<Unit> ends = weakSlider->touchEnds();
        const auto currentHue = [weakSlider](Unit) { return weakSlider ? weakSlider->hue() : 0.0; };
        const Observable<ChromaMutation> changes = weakSlider->valueChanges()
                                                       .map(currentHue)
                                                       .distinctUntilChanged()
                                                       .map([](double value) { return hueChangedReducer(value); })
                                                       .takeUntil(ends);
        return Observable<ChromaMutation>::merge({ Observable<ChromaMutation>::just(hueBeganReducer(weakSlider->hue())),
            changes, ends.take(1).map([](Unit) { return hueEndedReducer(); }) });
    });
    Observable<ChromaMutation> threshold = common::bindSlider<std::optional<ChromaStoreState>, ChromaModel>(
        sensitivitySlider_, thresholdBeganReducer(), [](float value) { return thresholdChangedReducer(value); },
        thresholdEndedReducer());
    stateObservables_ = std::vector { std::move(enabled), std::move(hue), std::move(threshold) };
    return *stateObservables_;
}

void ChromaToolViewController::setStore(std::shared_ptr<ChromaStore> store)
{
    store_ = std::move(store);
    const QPointer<ChromaToolViewController> weakSelf(this);
    store_->stateObservable()
        .subscribe([weakSelf](const ChromaStoreState& state) {
            if (weakSelf) {
                weakSelf->refresh(state);
            }
        })
        .disposed(disposeBag_);
}

void ChromaToolViewController::refresh(const ChromaStoreState& state)
{
    const ChromaState& chroma = state.model.state;
    const QString percentage = QString::asprintf("%1.0f%%", static_cast<double>(chroma.threshold) * 100);
    switch (state.action.kind()) {
    case ChromaAction::Kind::initState:
    case ChromaAction::Kind::undo:
    case ChromaAction::Kind::chromaEnabled:
        enabledSwitch_->setChecked(chroma.enabled);
        setSampleColor(chroma.enabled ? chroma.color : disabledSampleColor);
        colorSlider_->setHue(common::hsba(chroma.color).hue);
        colorSlider_->setEnabled(chroma.enabled);
        sensitivityValueLabel_->setText(chroma.enabled ? percentage : QString());
        sensitivitySlider_->setCurrentValue(chroma.threshold);
        sensitivitySlider_->setEnabled(chroma.enabled);
        break;
    case ChromaAction::Kind::chromaColor:
        if (chroma.enabled) {
            setSampleColor(chroma.color);
            colorSlider_->setHue(common::hsba(chroma.color).hue);
        }
        break;
    case ChromaAction::Kind::chromaThreshold:
        if (chroma.enabled) {
            sensitivityValueLabel_->setText(percentage);
        }
        break;
    }
}

void ChromaToolViewController::setSampleColor(const QColor& color)
{
    sampleColor_ = color;
    static_cast<SampleView*>(sampleView_.data())->color = color;
    sampleView_->update();
}

void ChromaToolViewController::viewWillAppear(bool)
{
    applySizeClass(traitCollection());
}

void ChromaToolViewController::traitCollectionDidChange(const platform::ui::TraitCollection&)
{
    applySizeClass(traitCollection());
}

void ChromaToolViewController::applySizeClass(const platform::ui::TraitCollection& traits)
{
    isCompactLayout_ = traits.isCompactRegular();
    layoutViews();
}

bool ChromaToolViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::Resize) {
        layoutViews();
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

void ChromaToolViewController::layoutViews()
{
    const QWidget* root = view();
    const int width = root->width();
    const int height = root->height();
    const int switchWidth = enabledSwitch_->width();
    const int enabledWidth = std::max(switchWidth, textWidth(enabledLabel_));
    enabledLabel_->setGeometry(margin, rowTop, enabledWidth, panelLabelHeight);
    enabledSwitch_->move(margin, rowTop + panelLabelHeight + 1);
    const int enabledTrailing = margin + enabledWidth;

    int sliderLeading = 0;
    int sliderWidth = 0;
    int containerLeading = 0;
    int containerWidth = 0;
    if (isCompactLayout_) {
        sliderLeading = enabledTrailing + margin;
        sliderWidth = width - margin - sliderLeading;
        containerLeading = margin;
        containerWidth = width - 2 * margin;
    } else {
        sliderWidth = wideSliderWidth;
        sliderLeading = width - margin - sliderWidth;
        containerLeading = enabledTrailing + margin;
        containerWidth = sliderLeading - 16 - containerLeading;
    }
    sensitivitySlider_->setGeometry(
        sliderLeading, rowTop + panelLabelHeight + 1, std::max(sliderWidth, 0), sensitivitySlider_->height());
    const int sensitivityWidth = std::max(70, textWidth(sensitivityLabel_));
    sensitivityLabel_->setGeometry(sliderLeading, rowTop, sensitivityWidth, panelLabelHeight);
    sensitivityValueLabel_->setGeometry(sliderLeading + sensitivityWidth, rowTop,
        std::max(40, width - sliderLeading - sensitivityWidth), panelLabelHeight);

    const int containerTop = height - 4 - containerHeight;
    chromaContainerView_->setGeometry(containerLeading, containerTop, std::max(containerWidth, 0), containerHeight);
    chromaLabel_->setGeometry(
        containerLeading, containerTop - 1 - panelLabelHeight, std::max(80, textWidth(chromaLabel_)), panelLabelHeight);
    sampleView_->setGeometry(0, 0, sampleWidth, containerHeight);
    colorSlider_->setGeometry(
        sampleWidth + 8, 0, std::max(chromaContainerView_->width() - sampleWidth - 8, 0), containerHeight);
}

} // namespace composer_tools
