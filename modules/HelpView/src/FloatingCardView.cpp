#include "FloatingCardView.hpp"

#include <platform/ui/Button.hpp>
#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/web/WebView.hpp>

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace help_view {
namespace {

constexpr int cornerRadius = 10;
const QColor lightGrey(209, 209, 214);
const QColor systemRed(255, 59, 48);

QWidget* plainView(QWidget* parent, const QColor& color)
{
    auto* view = new QWidget(parent);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    return view;
}

platform::ui::Button* symbolButton(QWidget* parent, const QString& symbol)
{
    auto* button = new platform::ui::Button(parent);
    button->setImage(platform::ui::namedImage(symbol));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(44, 44);
    return button;
}

} // namespace

FloatingCardView::FloatingCardView(QWidget* parent)
    : QWidget(parent)
{
    inner_ = plainView(this, Qt::white);
    imageView_ = new QLabel(inner_);
    imageView_->setScaledContents(true);
    content_ = plainView(inner_, Qt::white);
    titleBar_ = plainView(content_, Qt::white);
    webView_ = new platform::web::WebView(content_);

    minimizeButton_ = new platform::ui::Button(titleBar_);
    minimizeButton_->setFixedSize(44, 44);
    minimizeButton_->setIconSize(QSize(44, 44));
    titleLabel_ = new QLabel(titleBar_);
    titleLabel_->setAlignment(Qt::AlignCenter);
    QFont titleFont = platform::ui::systemFont(17);
    titleFont.setWeight(QFont::DemiBold);
    titleLabel_->setFont(titleFont);
    QPalette titlePalette = titleLabel_->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::black);
    titleLabel_->setPalette(titlePalette);
    closeButton_ = symbolButton(titleBar_, QStringLiteral("xmark"));
    closeButton_->setTintColor(systemRed);
    pinButton_ = symbolButton(titleBar_, QStringLiteral("pin.fill"));
    grabHandle_ = plainView(titleBar_, lightGrey);
    grabHandle_->setAttribute(Qt::WA_TransparentForMouseEvents);
    separator_ = plainView(titleBar_, lightGrey);
    separator_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutChildren();
}

void FloatingCardView::setPicture(const QPixmap& picture)
{
    imageView_->setPixmap(picture);
    minimizeButton_->setImage(picture.toImage());
}

void FloatingCardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void FloatingCardView::paintEvent(QPaintEvent*)
{
    // A thin outline keeps the white card apart from white screens beneath it.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}

void FloatingCardView::layoutChildren()
{
    const QRect bounds = rect().adjusted(1, 1, -1, -1);
    inner_->setGeometry(bounds);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, bounds.width(), bounds.height()), cornerRadius - 1, cornerRadius - 1);
    inner_->setMask(QRegion(rounded.toFillPolygon().toPolygon()));

    const QSize size = bounds.size();
    imageView_->setGeometry(
        (size.width() - pictureSize) / 2, (size.height() - pictureSize) / 2, pictureSize, pictureSize);
    content_->setGeometry(0, 0, size.width(), size.height());
    titleBar_->setGeometry(0, 0, size.width(), titleBarHeight);
    webView_->setGeometry(0, titleBarHeight, size.width(), std::max(0, size.height() - titleBarHeight));

    const int middle = titleBarHeight / 2;
    closeButton_->move(8, middle - 22);
    pinButton_->move(8, middle - 22);
    minimizeButton_->move(size.width() - 8 - 44, middle - 22);
    titleLabel_->setGeometry(52, middle - 15, std::max(0, minimizeButton_->x() - 8 - 52), 30);
    grabHandle_->setGeometry((size.width() - 40) / 2, 6, 40, 5);
    separator_->setGeometry(0, titleBarHeight - 1, size.width(), 1);
}

} // namespace help_view
