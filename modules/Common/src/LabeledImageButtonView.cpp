#include <Common/LabeledImageButtonView.hpp>

#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QVBoxLayout>

namespace common {

LabeledImageButtonView::LabeledImageButtonView(const QImage& image, const QString& title, QWidget* parent)
    : QWidget(parent)
    , button_(new platform::ui::Button(this))
    , titleLabel_(new platform::ui::Label(title, this))
{
    button_->setImage(image);
    button_->setFlat(true);
    button_->setIconSize(QSize(imageSize, imageSize));
    button_->setFixedSize(imageSize + 12, imageSize + 12);
    if (const auto color = platform::ui::namedColor(QStringLiteral("standardLabel"))) {
        button_->setTintColor(*color);
        QPalette palette = titleLabel_->palette();
        palette.setColor(QPalette::WindowText, *color);
        titleLabel_->setPalette(palette);
    }
    titleLabel_->setFont(platform::ui::systemFont(11.0));
    titleLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(button_, 0, Qt::AlignHCenter);
    layout->addWidget(titleLabel_);
}

} // namespace common
