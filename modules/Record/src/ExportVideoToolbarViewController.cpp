#include "Record/ExportVideoToolbarViewController.hpp"

#include "ToolbarViews.hpp"

#include <Common/ControlBuilders.hpp>

#include <QShortcut>

#include <cmath>
#include <initializer_list>

namespace record {

ExportVideoToolbarViewController::ExportVideoToolbarViewController()
    : _progressView(new ProgressView)
    , _cancelButton(common::makeStandardTextButton(new platform::ui::Button, QStringLiteral("Cancel"), 17))
{
}

ExportVideoToolbarViewController::~ExportVideoToolbarViewController()
{
    for (QWidget* control : std::initializer_list<QWidget*> { _progressView, _cancelButton }) {
        if (control != nullptr && control->parent() == nullptr) {
            delete control;
        }
    }
}

std::unique_ptr<QWidget> ExportVideoToolbarViewController::loadView()
{
    return std::make_unique<ResizingView>([this] { layOut(); });
}

void ExportVideoToolbarViewController::viewDidLoad()
{
    QWidget* root = view();
    setPanelBackground(*root);
    _progressView->setParent(root);
    _cancelButton->setParent(root);
    _progressView->show();
    _cancelButton->show();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), root);
    connect(escape, &QShortcut::activated, _cancelButton.data(), &QPushButton::click);
    layOut();
}

void ExportVideoToolbarViewController::layOut()
{
    if (!isViewLoaded()) {
        return;
    }
    const QRect bounds = view()->rect();
    const double middleX = bounds.width() / 2.0 - 60;
    const double barWidth = bounds.width() * 0.6;
    const int barLeft = static_cast<int>(std::lround(middleX - barWidth / 2));
    const int barRight = static_cast<int>(std::lround(middleX + barWidth / 2));
    const int middleY = bounds.height() / 2;
    _progressView->setGeometry(
        barLeft, middleY - ProgressView::barHeight / 2, barRight - barLeft, ProgressView::barHeight);
    _cancelButton->setGeometry(
        barRight + 40, middleY - cancelSize.height() / 2, cancelSize.width(), cancelSize.height());
}

platform::reactive::Observable<platform::reactive::Unit>
ExportVideoToolbarViewController::cancelButtonObservable() const
{
    return _cancelButton->clicks();
}

} // namespace record
