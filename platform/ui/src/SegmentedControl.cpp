#include <platform/ui/SegmentedControl.hpp>

#include <platform/ui/Button.hpp>
#include <platform/ui/SignalStream.hpp>

#include <QButtonGroup>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>

namespace platform::ui {

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent)
    , layout_(new QHBoxLayout(this))
    , group_(new QButtonGroup(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::buttonClicked, this, &SegmentedControl::segmentClicked);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString SegmentedControl::segmentTitle(int index) const
{
    const QAbstractButton* button = segmentButton(index);
    return button ? button->text() : QString();
}

void SegmentedControl::insertSegment(const QString& title, int index)
{
    insertButton(title, index);
}

void SegmentedControl::insertSegment(const QImage& image, int index)
{
    QAbstractButton* button = insertButton(QString(), index);
    const auto position = std::find(segments_.begin(), segments_.end(), button) - segments_.begin();
    images_[static_cast<std::size_t>(position)] = image;
    button->setIconSize(image.deviceIndependentSize().toSize());
    tintImages();
}

QAbstractButton* SegmentedControl::insertButton(const QString& title, int index)
{
    const int position = std::clamp(index, 0, segmentCount());
    auto* button = new QPushButton(title, this);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    group_->addButton(button);
    layout_->insertWidget(position, button);
    segments_.insert(segments_.begin() + position, button);
    images_.insert(images_.begin() + position, QImage());
    if (selectedIndex_ != noSegment && position <= selectedIndex_) {
        ++selectedIndex_;
    }
    showSelection();
    return button;
}

void SegmentedControl::tintImages()
{
    const QColor colour = palette().color(QPalette::ButtonText);
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        if (!images_[i].isNull()) {
            segments_[i]->setIcon(QIcon(QPixmap::fromImage(tintedImage(images_[i], colour))));
        }
    }
}

void SegmentedControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        tintImages();
    }
}

void SegmentedControl::removeAllSegments()
{
    for (QAbstractButton* button : segments_) {
        group_->removeButton(button);
        delete button;
    }
    segments_.clear();
    images_.clear();
    selectedIndex_ = noSegment;
}

void SegmentedControl::setSelectedIndex(int index)
{
    selectedIndex_ = (index >= 0 && index < segmentCount()) ? index : noSegment;
    showSelection();
}

reactive::Observable<int> SegmentedControl::selections() const
{
    return signalStream<int>(this, &SegmentedControl::selectionChanged, [](int index) { return index; });
}

QAbstractButton* SegmentedControl::segmentButton(int index) const
{
    if (index < 0 || index >= segmentCount()) {
        return nullptr;
    }
    return segments_[static_cast<std::size_t>(index)];
}

void SegmentedControl::segmentClicked(QAbstractButton* button)
{
    const auto found = std::find(segments_.begin(), segments_.end(), button);
    if (found == segments_.end()) {
        return;
    }
    const int index = static_cast<int>(found - segments_.begin());
    if (index == selectedIndex_) {
        return;
    }
    selectedIndex_ = index;
    emit selectionChanged(index);
}

void SegmentedControl::showSelection()
{
    // An exclusive group cannot uncheck its last checked button, so exclusivity is lifted while the
    // buttons are set.
    group_->setExclusive(false);
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        segments_[i]->setChecked(static_cast<int>(i) == selectedIndex_);
    }
    group_->setExclusive(true);
}

} // namespace platform::ui
