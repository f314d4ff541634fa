#include <ComposerView/ChooserTableViewCell.hpp>

#include <QHBoxLayout>

namespace composer_view {

ChooserTableViewCell::ChooserTableViewCell(QWidget* parent)
    : QWidget(parent)
    , imageView_(new QLabel(this))
    , textLabel_(new QLabel(this))
    , accessoryView_(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 12, 0);
    layout->setSpacing(0);
    imageView_->setFixedWidth(imageColumnWidth);
    imageView_->setAlignment(Qt::AlignCenter);
    QFont font = textLabel_->font();
    font.setPixelSize(17);
    textLabel_->setFont(font);
    textLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    accessoryView_->setText(QStringLiteral("\u203A"));
    QFont chevron = font;
    chevron.setPixelSize(24);
    accessoryView_->setFont(chevron);
    accessoryView_->setForegroundRole(QPalette::PlaceholderText);
    accessoryView_->hide();
    layout->addWidget(imageView_);
    layout->addWidget(textLabel_, 1);
    layout->addWidget(accessoryView_);
}

void ChooserTableViewCell::setShowsDisclosureIndicator(bool shows)
{
    accessoryView_->setVisible(shows);
}

} // namespace composer_view
