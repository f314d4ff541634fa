#include <ComposerTools/CropToolViewController.hpp>

#include "ToolPanelSupport.hpp"

#include <Common/ControlBuilders.hpp>

#include <platform/ui/SignalStream.hpp>

#include <QEvent>

#include <algorithm>

namespace composer_tools {

namespace {

using platform::reactive::Observable;

constexpr int innerWidth = 200;
constexpr int innerHeight = 56;

} // namespace

CropToolViewController::CropToolViewController(const CropGeometry& geometry)
    : geometry_(geometry)
{
    // The controls exist from the start: the tool reads their streams before the panel is shown.
    view();
}

void CropToolViewController::viewDidLoad()
{
    QWidget* root = view();
    innerView_ = new QWidget(root);
    constrainLabel_ = makePanelLabel(innerView_, QStringLiteral("Constrain"));
    constrainSwitch_ = common::makeSwitch(new platform::ui::Switch(innerView_), false);
    resetButton_ = common::makeStandardButton(new platform::ui::Button(innerView_), QStringLiteral("btn_clear"));
    resetButton_->setFixedSize(44, 44);
    root->installEventFilter(this);
    layoutViews();
}

const std::vector<Observable<CropMutation>>& CropToolViewController::stateObservables()
{
    if (stateObservables_) {
        return *stateObservables_;
    }
    const QPointer<CropToolViewController> weakSelf(this);
    const CropGeometry geometry = geometry_;
    Observable<CropMutation> constrained = constrainSwitch_->toggles().flatMap([weakSelf, geometry](bool) {
        if (weakSelf.isNull() || weakSelf->constrainSwitch_.isNull()) {
            return Observable<CropMutation>::empty();
        }
        return Observable<CropMutation>::just(cropConstrainReducer(weakSelf->constrainSwitch_->isChecked(), geometry));
    });
    Observable<CropMutation> reset
        = platform::ui::signalStream(resetButton_.data(), &QAbstractButton::clicked).map([](platform::reactive::Unit) {
              return cropResetReducer();
          });
    stateObservables_ = std::vector { std::move(constrained), std::move(reset) };
    return *stateObservables_;
}

void CropToolViewController::setStore(std::shared_ptr<CropStore> store)
{
    store_ = std::move(store);
    const QPointer<CropToolViewController> weakSelf(this);
    store_->stateObservable()
        .subscribe([weakSelf](const CropStoreState& state) {
            if (weakSelf && state.action.kind() != CropAction::Kind::constrained) {
                weakSelf->constrainSwitch_->setChecked(state.model.state.document.isConstrained);
            }
        })
        .disposed(disposeBag_);
}

bool CropToolViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::Resize) {
        layoutViews();
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

void CropToolViewController::layoutViews()
{
    const QWidget* root = view();
    innerView_->setGeometry(
        (root->width() - innerWidth) / 2, (root->height() - innerHeight) / 2, innerWidth, innerHeight);
    const int labelWidth
        = std::clamp(constrainLabel_->fontMetrics().horizontalAdvance(constrainLabel_->text()), 64, innerWidth - 20);
    constrainLabel_->setGeometry(20, 3, labelWidth, panelLabelHeight);
    constrainSwitch_->move(20, 3 + panelLabelHeight + 2);
    const int switchCentreY = constrainSwitch_->y() + constrainSwitch_->height() / 2;
    resetButton_->move(innerWidth - 20 - 44, switchCentreY - 4 - 22);
}

} // namespace composer_tools
