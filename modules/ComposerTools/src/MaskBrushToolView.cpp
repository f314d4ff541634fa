#include <ComposerTools/MaskBrushToolView.hpp>

#include "ToolPanelSupport.hpp"

#include <Common/ControlBuilders.hpp>
#include <Common/SliderBinding.hpp>

#include <algorithm>

namespace composer_tools {

namespace {

using model::MaskToolType;
using platform::reactive::Observable;

QString sizeText(float size)
{
    return QString::asprintf("%1.0f", static_cast<double>(size));
}

QString opacityText(float opacity)
{
    return QString::asprintf("%1.0f%%", static_cast<double>(opacity) * 100);
}

MaskMutation documentReducer(
    std::function<model::MaskDocument(const model::MaskDocument&)> change, MaskParameter parameter, bool clearScratch)
{
    return
        [change = std::move(change), parameter, clearScratch](const MaskModel& model) -> std::optional<MaskStoreState> {
            MaskModel next = model;
            next.state.document = change(model.state.document);
            if (clearScratch) {
                next.scratch.reset();
            }
            return MaskStoreState { std::move(next), MaskAction::parameter(parameter) };
        };
}

} // namespace

model::MaskDocument settingMaskSize(const model::MaskDocument& document, float size, MaskToolType toolType)
{
    model::MaskDocument result = document;
    if (toolType == MaskToolType::paint) {
        result.paintSize = size;
    } else if (toolType == MaskToolType::erase) {
        result.eraseSize = size;
    }
    return result;
}

model::MaskDocument settingMaskInset(const model::MaskDocument& document, bool inset, MaskToolType toolType)
{
    model::MaskDocument result = document;
    if (toolType == MaskToolType::paint) {
        result.paintInset = inset;
    } else if (toolType == MaskToolType::erase) {
        result.eraseInset = inset;
    }
    return result;
}

MaskMutation brushSliderBeganReducer(std::any scratch, MaskParameter parameter)
{
    return [scratch = std::move(scratch), parameter](const MaskModel& model) -> std::optional<MaskStoreState> {
        MaskModel next = model;
        next.scratch = scratch;
        return MaskStoreState { std::move(next), MaskAction::parameter(parameter) };
    };
}

MaskMutation brushSizeChangedReducer(float size, MaskToolType toolType)
{
    return documentReducer(
        [size, toolType](const model::MaskDocument& document) { return settingMaskSize(document, size, toolType); },
        sizeParameter(toolType), false);
}

MaskMutation brushOpacityChangedReducer(float opacity, MaskToolType toolType)
{
    return documentReducer(
        [opacity, toolType](
            const model::MaskDocument& document) { return settingMaskOpacity(document, opacity, toolType); },
        opacityParameter(toolType), false);
}

MaskMutation brushSliderEndedReducer(MaskParameter parameter)
{
    return [parameter](const MaskModel& model) -> std::optional<MaskStoreState> {
        MaskModel next = model;
        next.scratch.reset();
        return MaskStoreState { std::move(next), MaskAction::parameter(parameter) };
    };
}

MaskMutation brushInsetReducer(bool inset, MaskToolType toolType)
{
    return documentReducer(
        [inset, toolType](const model::MaskDocument& document) { return settingMaskInset(document, inset, toolType); },
        insetParameter(toolType), true);
}

MaskBrushToolView::MaskBrushToolView(MaskToolType toolType, QWidget* parent)
    : MaskToolView(parent)
    , toolType_(toolType)
{
    sizeGroup_ = new QWidget(this);
    opacityGroup_ = new QWidget(this);
    sizeKeyLabel_ = makePanelLabel(sizeGroup_, QStringLiteral("Size:"));
    sizeValueLabel_ = makePanelLabel(sizeGroup_, QString());
    sizeSlider_ = common::makeSlider(new platform::ui::Slider(sizeGroup_), 1, 80, 40);
    opacityKeyLabel_ = makePanelLabel(opacityGroup_, QStringLiteral("Opacity:"));
    opacityValueLabel_ = makePanelLabel(opacityGroup_, QString());
    opacitySlider_ = common::makeSlider(new platform::ui::Slider(opacityGroup_), 0, 1, 1);
    insetLabel_ = makePanelLabel(this, QStringLiteral("Inset"));
    insetSwitch_ = common::makeSwitch(new platform::ui::Switch(this), true);
    installSliderKeySteps(sizeSlider_);
    installSliderKeySteps(opacitySlider_);

    const MaskParameter size = sizeParameter(toolType);
    const MaskParameter opacity = opacityParameter(toolType);
    stateObservables_.push_back(common::bindSlider<std::optional<MaskStoreState>, MaskModel>(
        sizeSlider_, brushSliderBeganReducer(MaskBrushToolSizeScratch {}, size),
        [toolType](float value) { return brushSizeChangedReducer(value, toolType); }, brushSliderEndedReducer(size)));
    stateObservables_.push_back(common::bindSlider<std::optional<MaskStoreState>, MaskModel>(
        opacitySlider_, brushSliderBeganReducer(MaskBrushToolOpacityScratch {}, opacity),
        [toolType](float value) { return brushOpacityChangedReducer(value, toolType); },
        brushSliderEndedReducer(opacity)));
    const QPointer<platform::ui::Switch> weakSwitch(insetSwitch_.data());
    stateObservables_.push_back(insetSwitch_->toggles().map([weakSwitch, toolType](bool) {
        return brushInsetReducer(weakSwitch ? weakSwitch->isChecked() : false, toolType);
    }));
    layoutViews();
}

void MaskBrushToolView::setStore(std::shared_ptr<MaskStore> store)
{
    store_ = std::move(store);
    if (!store_) {
        return;
    }
    const QPointer<MaskBrushToolView> weakSelf(this);
    store_->stateObservable()
        .subscribe([weakSelf](const MaskStoreState& state) {
            if (weakSelf) {
                weakSelf->refresh(state);
            }
        })
        .disposed(disposeBag_);
}

void MaskBrushToolView::refresh(const MaskStoreState& state)
{
    const model::MaskDocument& document = state.model.state.document;
    const float size = maskSize(document, toolType_);
    const float opacity = maskOpacity(document, toolType_);
    switch (state.action.kind()) {
    case MaskAction::Kind::parameter:
        if (state.action.maskParameter() == sizeParameter(toolType_)) {
            sizeValueLabel_->setText(sizeText(size));
        } else if (state.action.maskParameter() == opacityParameter(toolType_)) {
            opacityValueLabel_->setText(opacityText(opacity));
        }
        break;
    case MaskAction::Kind::initState:
    case MaskAction::Kind::undo:
        sizeValueLabel_->setText(sizeText(size));
        opacityValueLabel_->setText(opacityText(opacity));
        sizeSlider_->setCurrentValue(size);
        opacitySlider_->setCurrentValue(opacity);
        insetSwitch_->setChecked(maskInset(document, toolType_));
        break;
    default:
        break;
    }
}

void MaskBrushToolView::resizeEvent(QResizeEvent* event)
{
    MaskToolView::resizeEvent(event);
    layoutViews();
}

void MaskBrushToolView::layoutViews()
{
    const int switchLeading = width() - 8 - insetSwitch_->width();
    const int insetWidth = std::max(47, insetLabel_->fontMetrics().horizontalAdvance(insetLabel_->text()));
    insetLabel_->setGeometry(switchLeading, 1, insetWidth, panelLabelHeight);
    insetSwitch_->move(switchLeading, 1 + panelLabelHeight + 2);
    // Two groups of equal width, 12 apart, from 8 to 12 before the switch.
    const int stackWidth = std::max(switchLeading - 12 - 8, 0);
    const int groupWidth = std::max((stackWidth - 12) / 2, 0);
    sizeGroup_->setGeometry(8, 0, groupWidth, height());
    opacityGroup_->setGeometry(8 + groupWidth + 12, 0, groupWidth, height());
    const auto layoutGroup = [](platform::ui::Label* key, platform::ui::Label* value, platform::ui::Slider* slider,
                                 int keyMinimum, int valueMinimum, int width) {
        const int keyWidth = std::max(keyMinimum, key->fontMetrics().horizontalAdvance(key->text()));
        key->setGeometry(0, 1, std::min(keyWidth, width), panelLabelHeight);
        value->setGeometry(keyWidth, 1, std::max(valueMinimum, width - keyWidth), panelLabelHeight);
        slider->setGeometry(0, 1 + panelLabelHeight + 2, width, slider->height());
    };
    layoutGroup(sizeKeyLabel_, sizeValueLabel_, sizeSlider_, 32, 32, groupWidth);
    layoutGroup(opacityKeyLabel_, opacityValueLabel_, opacitySlider_, 54, 40, groupWidth);
}

} // namespace composer_tools
