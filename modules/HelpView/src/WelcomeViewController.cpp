#include <HelpView/WelcomeViewController.hpp>

#include <Common/ColorComponents.hpp>
#include <Common/ColorConversions.hpp>
#include <Common/LocalizedString.hpp>

#include <platform/ui/Fonts.hpp>

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace help_view {
namespace {

// The largest size up to `pixelSize` at which the button's title fits inside it with a little room; desktop
// fonts run wider than the sizes were chosen for.
void fitTitle(QPushButton& button, QFont font, int pixelSize)
{
    const int room = button.width() - 16;
    for (int size = pixelSize; size > 8; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(button.text()) <= room) {
            break;
        }
    }
    button.setFont(font);
}

// Keeps the two buttons at the top and the bottom of the button area, centred, at their fixed sizes.
class ButtonArea : public QWidget {
public:
    using QWidget::QWidget;
    QPushButton* top = nullptr;
    QPushButton* bottom = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (top != nullptr) {
            top->setGeometry((width() - 264) / 2, 0, 264, 50);
        }
        if (bottom != nullptr) {
            bottom->setGeometry((width() - 280) / 2, height() - 35, 280, 35);
        }
    }
};

} // namespace

std::unique_ptr<QWidget> WelcomeViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(40, 48, 40, 40);
    layout->setSpacing(20);
    auto* title = new QLabel(common::localizedString(QStringLiteral("welcome.title")));
    QFont titleFont = platform::ui::systemFont(34);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    auto* message = new QLabel(common::localizedString(QStringLiteral("welcome.message")));
    message->setFont(platform::ui::systemFont(20));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    buttonView_ = new ButtonArea;
    buttonView_->setFixedHeight(120);
    layout->addStretch(1);
    layout->addWidget(title);
    layout->addWidget(message);
    layout->addStretch(1);
    layout->addWidget(buttonView_);
    return view;
}

void WelcomeViewController::viewDidLoad()
{
    auto* area = static_cast<ButtonArea*>(buttonView_);
    startButton_ = new QPushButton(common::localizedString(QStringLiteral("welcome.start.button")), area);
    QFont startFont = platform::ui::systemFont(32);
    startFont.setWeight(QFont::DemiBold);
    startButton_->setFixedSize(264, 50);
    fitTitle(*startButton_, startFont, 32);
    const QColor pink = common::makeColor(common::HSLA { 11.0 / 12.0, 0.8, 0.5, 1.0 });
    startButton_->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: none;"
                                               " border-radius: 10px; }")
                                    .arg(pink.name()));
    laterButton_ = new QPushButton(common::localizedString(QStringLiteral("welcome.later.button")), area);
    QFont laterFont = platform::ui::systemFont(24);
    laterFont.setWeight(QFont::Normal);
    laterButton_->setFixedSize(280, 35);
    fitTitle(*laterButton_, laterFont, 24);
    laterButton_->setFlat(true);
    area->top = startButton_;
    area->bottom = laterButton_;
    connect(startButton_, &QPushButton::clicked, this, &WelcomeViewController::startButtonTapped);
    connect(laterButton_, &QPushButton::clicked, this, &WelcomeViewController::laterButtonTapped);
}

void WelcomeViewController::startButtonTapped()
{
    if (auto receiver = delegate.lock()) {
        receiver->welcomeViewControllerDidTapStart();
    }
}

void WelcomeViewController::laterButtonTapped()
{
    if (auto receiver = delegate.lock()) {
        receiver->welcomeViewControllerDidTapLater();
    }
}

bool WelcomeViewController::performEscape()
{
    laterButtonTapped();
    return true;
}

} // namespace help_view
