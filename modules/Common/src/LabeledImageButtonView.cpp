#include <Common/LabeledImageButtonView.hpp>

#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

namespace common {

namespace {

// Room kept between the image and the button's edges, and on each side of the title.
constexpr int imageInset = 2;
constexpr int titleInset = 1;

} // namespace

LabeledImageButtonView::LabeledImageButtonView(const QImage& image, const QString& title, QWidget* parent)
    : QWidget(parent)
    , button_(new platform::ui::Button(this))
    , titleLabel_(new platform::ui::Label(title, this))
{
    button_->setImage(image);
    button_->setFlat(true);
    button_->setIconSize(QSize(imageSize, imageSize));
    applyColors();
    titleLabel_->setFont(platform::ui::systemFont(titleSize));
    titleLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    titleLabel_->setContentsMargins(0, 0, 0, 0);
    layoutContents();
}

QSize LabeledImageButtonView::sizeHint() const
{
    const QFontMetrics metrics(platform::ui::systemFont(titleSize));
    const int width = std::max(imageSize + 2 * imageInset, metrics.horizontalAdvance(titleLabel_->text()) + 2 * titleInset);
    return { width, imageSize + 2 * imageInset + metrics.height() };
}

void LabeledImageButtonView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContents();
}

void LabeledImageButtonView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The named colour differs between the light and the dark appearance.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void LabeledImageButtonView::applyColors()
{
    if (const auto color = platform::ui::namedColor(QStringLiteral("standardLabel"))) {
        button_->setTintColor(*color);
        QPalette palette = titleLabel_->palette();
        palette.setColor(QPalette::WindowText, *color);
        titleLabel_->setPalette(palette);
    }
}

void LabeledImageButtonView::layoutContents()
{
    const int titleWidth = std::max(width() - 2 * titleInset, 0);
    const QFont font = platform::ui::fittingFont(
        platform::ui::systemFont(titleSize), titleLabel_->text(), titleWidth, titleSize, smallestTitleSize);
    titleLabel_->setFont(font);
    const int titleHeight = std::min(QFontMetrics(font).height(), height());
    titleLabel_->setGeometry(titleInset, height() - titleHeight, titleWidth, titleHeight);
    const QRect buttonArea(0, 0, width(), height() - titleHeight);
    button_->setGeometry(buttonArea);
    const int side = std::clamp(std::min(buttonArea.width(), buttonArea.height()) - 2 * imageInset, 0, imageSize);
    button_->setIconSize(QSize(side, side));
}

} // namespace common
