#include "ProjectScrubberCollectionViewCell.hpp"

#include <QFont>
#include <QPalette>

namespace project_view {

namespace {

constexpr int markHeight = 21;
constexpr int markWidth = 2;
constexpr int labelLeft = 4;

} // namespace

ProjectScrubberCollectionViewCell::ProjectScrubberCollectionViewCell(QSize size, QWidget* parent)
    : QWidget(parent)
    , tickMark_(new QWidget(this))
    , _label(new platform::ui::Label(this))
{
    tickMark_->setAutoFillBackground(true);
    QPalette markPalette = tickMark_->palette();
    markPalette.setColor(QPalette::Window, Qt::white);
    tickMark_->setPalette(markPalette);
    QFont font = _label->font();
    font.setPixelSize(17);
    font.setWeight(QFont::DemiBold);
    _label->setFont(font);
    _label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette labelPalette = _label->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    _label->setPalette(labelPalette);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(size);
    layOut();
}

void ProjectScrubberCollectionViewCell::setIndex(int index)
{
    if (index == index_) {
        return;
    }
    index_ = index;
    _label->setText(QString::number(index));
}

void ProjectScrubberCollectionViewCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void ProjectScrubberCollectionViewCell::layOut()
{
    // Both hug the bottom edge.
    tickMark_->setGeometry(0, height() - markHeight, markWidth, markHeight);
    _label->setGeometry(labelLeft, height() - markHeight, width(), markHeight);
}

} // namespace project_view
