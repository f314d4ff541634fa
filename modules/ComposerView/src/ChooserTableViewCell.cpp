#include <ComposerView/ChooserTableViewCell.hpp>

#include <platform/ui/Fonts.hpp>

#include <QHBoxLayout>

namespace composer_view {

// The title shown in full where it fits, in a smaller font where that makes it fit (the narrow side panel), else
// cut short with an ellipsis, so the chevron keeps its place.
class ChooserTableViewCell::TitleLabel final : public QLabel {
public:
    static constexpr int titlePixelSize = 17;
    static constexpr int smallestTitlePixelSize = 13;

    using QLabel::QLabel;

    void setTitle(const QString& title)
    {
        title_ = title;
        updateGeometry();
        elide();
    }
    [[nodiscard]] const QString& title() const { return title_; }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QMargins margins = contentsMargins();
        const QFontMetrics metrics(platform::ui::fittingFont(font(), title_, 0, titlePixelSize, titlePixelSize));
        return { metrics.horizontalAdvance(title_) + margins.left() + margins.right(), QLabel::sizeHint().height() };
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return { 0, QLabel::minimumSizeHint().height() }; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide()
    {
        const int width = contentsRect().width();
        setFont(platform::ui::fittingFont(font(), title_, width, titlePixelSize, smallestTitlePixelSize));
        setText(fontMetrics().elidedText(title_, Qt::ElideRight, width));
    }

    QString title_;
};

ChooserTableViewCell::ChooserTableViewCell(QWidget* parent)
    : QWidget(parent)
    , imageView_(new QLabel(this))
    , textLabel_(new TitleLabel(this))
    , accessoryView_(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 12, 0);
    layout->setSpacing(0);
    imageView_->setFixedWidth(imageColumnWidth);
    imageView_->setAlignment(Qt::AlignCenter);
    QFont font = textLabel_->font();
    font.setPixelSize(TitleLabel::titlePixelSize);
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

void ChooserTableViewCell::setTitle(const QString& title)
{
    textLabel_->setTitle(title);
}

const QString& ChooserTableViewCell::title() const
{
    return textLabel_->title();
}

QLabel* ChooserTableViewCell::textLabel() const
{
    return textLabel_;
}

void ChooserTableViewCell::setShowsDisclosureIndicator(bool shows)
{
    accessoryView_->setVisible(shows);
}

} // namespace composer_view
