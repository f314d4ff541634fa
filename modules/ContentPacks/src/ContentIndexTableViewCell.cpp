#include <ContentPacks/ContentIndexTableViewCell.hpp>

#include <QGridLayout>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace content_packs {

namespace {

constexpr int sideMargin = 20;
constexpr int gap = 8;
constexpr double cornerRadius = 8;
// No pack picture needs more; larger files are refused before they are decoded.
constexpr int maximumPictureSide = 8192;

} // namespace

std::optional<QImage> readBoundedImage(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maximumPictureSide || size.height() > maximumPictureSide) {
        return std::nullopt;
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

ContentIndexTableViewCell::ContentIndexTableViewCell(QWidget* parent)
    : QWidget(parent)
    , descriptionLabel_(new QLabel)
    , titleLabel_(new QLabel)
{
    QFont description = descriptionLabel_->font();
    description.setPixelSize(15);
    descriptionLabel_->setFont(description);
    descriptionLabel_->setWordWrap(true);
    descriptionLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont title = titleLabel_->font();
    title.setPixelSize(15);
    title.setWeight(QFont::DemiBold);
    titleLabel_->setFont(title);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(sideMargin, 4, sideMargin, 8);
    layout->setHorizontalSpacing(gap);
    layout->setVerticalSpacing(4);
    layout->addWidget(titleLabel_, 0, 0, 1, 2);
    // The picture's column keeps its width also without a picture.
    layout->setColumnMinimumWidth(0, imageSide);
    layout->setRowMinimumHeight(1, imageSide);
    layout->addWidget(descriptionLabel_, 1, 1);
    layout->setColumnStretch(1, 1);
}

void ContentIndexTableViewCell::setTitle(const std::optional<QString>& title)
{
    titleLabel_->setText(title.value_or(QString()));
}

void ContentIndexTableViewCell::setDesc(const std::optional<QString>& description)
{
    descriptionLabel_->setText(description.value_or(QString()));
}

void ContentIndexTableViewCell::setImage(const std::optional<QImage>& image)
{
    image_ = image.value_or(QImage());
    update();
}

void ContentIndexTableViewCell::paintEvent(QPaintEvent*)
{
    if (image_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(sideMargin, titleLabel_->geometry().bottom() + 5, imageSide, imageSide);
    QPainterPath rounded;
    rounded.addRoundedRect(frame, cornerRadius, cornerRadius);
    painter.setClipPath(rounded);
    painter.drawImage(frame, image_);
}

} // namespace content_packs
