#include "Record/CountdownToolbarViewController.hpp"

#include "ToolbarViews.hpp"

#include <Common/ControlBuilders.hpp>

#include <platform/ui/NamedAssets.hpp>

#include <QShortcut>

#include <chrono>
#include <initializer_list>
#include <memory>

namespace record {

std::string describe(RecordVideoToolbarError error)
{
    switch (error) {
    case RecordVideoToolbarError::countdownCanceled:
        return "RecordVideoToolbarError.countdownCanceled";
    }
    return "RecordVideoToolbarError";
}

namespace {

QRect centred(QPoint centre, QSize size)
{
    return { centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height() };
}

} // namespace

CountdownToolbarViewController::CountdownToolbarViewController(platform::reactive::Scheduler& scheduler)
    : scheduler_(scheduler)
    , _cancelButton(common::makeStandardTextButton(new platform::ui::Button, QStringLiteral("Cancel"), 17))
    , _countdownView(new CountdownView)
    , _stopButton(common::makeStandardButton(new platform::ui::Button, QStringLiteral("btn_stop")))
    , _timeLabelView(new time_label_view::TimeLabelView(std::nullopt, 0))
{
    _countdownView->hide();
    setPanelBackground(*_countdownView);
    _stopButton->hide();
    _timeLabelView->hide();
    setPanelBackground(*_timeLabelView);
}

CountdownToolbarViewController::~CountdownToolbarViewController()
{
    for (QWidget* control :
        std::initializer_list<QWidget*> { _cancelButton, _countdownView, _stopButton, _timeLabelView }) {
        if (control != nullptr && control->parent() == nullptr) {
            delete control;
        }
    }
}

std::unique_ptr<QWidget> CountdownToolbarViewController::loadView()
{
    return std::make_unique<ResizingView>([this] { layOut(); });
}

void CountdownToolbarViewController::viewDidLoad()
{
    QWidget* root = view();
    setPanelBackground(*root);
    buttonContainer_ = new QWidget(root);
    _cancelButton->setParent(buttonContainer_);
    _stopButton->setParent(buttonContainer_);
    _countdownView->setParent(root);
    _timeLabelView->setParent(root);
    buttonContainer_->raise();
    buttonContainer_->show();
    _cancelButton->show();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), root);
    connect(escape, &QShortcut::activated, this, [this] {
        for (platform::ui::Button* button : { _cancelButton.data(), _stopButton.data() }) {
            if (button != nullptr && button->isVisible()) {
                button->click();
                return;
            }
        }
    });
    layOut();
}

void CountdownToolbarViewController::layOut()
{
    if (!isViewLoaded()) {
        return;
    }
    const QRect bounds = view()->rect();
    const QPoint middle(bounds.width() / 2, bounds.height() / 2);
    _timeLabelView->setGeometry(centred(middle, centreSize));
    _countdownView->setGeometry(centred(middle, centreSize));
    // The buttons share the space right of the countdown, centred in it.
    const int containerLeft = middle.x() + centreSize.width() / 2;
    buttonContainer_->setGeometry(containerLeft, 0, std::max(0, bounds.width() - containerLeft), bounds.height());
    const QPoint containerMiddle(buttonContainer_->width() / 2, buttonContainer_->height() / 2);
    _cancelButton->setGeometry(centred(containerMiddle, cancelSize));
    _stopButton->setGeometry(centred(containerMiddle, stopSize));
}

platform::reactive::Observable<platform::reactive::Unit> CountdownToolbarViewController::cancelButtonObservable() const
{
    return _cancelButton->clicks();
}

platform::reactive::Observable<platform::reactive::Unit> CountdownToolbarViewController::stopButtonObservable() const
{
    return _stopButton->clicks();
}

void CountdownToolbarViewController::countdown(const platform::async::Resolver<void>& resolver, int seconds,
    const platform::reactive::Observable<platform::reactive::Unit>& cancel, bool showsStopButton)
{
    const QPointer<CountdownToolbarViewController> weakSelf(this);
    (void)platform::reactive::interval(std::chrono::seconds(1), scheduler_)
        .take(seconds)
        .takeUntil(cancel)
        .subscribe(
            [weakSelf, seconds](std::int64_t index) {
                if (weakSelf && weakSelf->_countdownView) {
                    weakSelf->_countdownView->setValue(seconds - static_cast<int>(index) - 1);
                }
            },
            [resolver](std::exception_ptr error) { resolver.reject(std::move(error)); },
            [weakSelf, resolver, showsStopButton] {
                if (!weakSelf || !weakSelf->_countdownView) {
                    // A toolbar released mid-count still ends its recording's chain.
                    resolver.reject(RecordVideoToolbarException(RecordVideoToolbarError::countdownCanceled));
                    return;
                }
                weakSelf->finishCountdown(resolver, showsStopButton);
            });
}

void CountdownToolbarViewController::finishCountdown(
    const platform::async::Resolver<void>& resolver, bool showsStopButton)
{
    _countdownView->hide();
    if (_countdownView->value() != 0) {
        resolver.reject(RecordVideoToolbarException(RecordVideoToolbarError::countdownCanceled));
        return;
    }
    if (showsStopButton) {
        _cancelButton->hide();
        _timeLabelView->setTick(0);
        _timeLabelView->show();
        _stopButton->show();
    }
    resolver.fulfill();
}

} // namespace record
