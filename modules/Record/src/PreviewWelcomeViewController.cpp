#include "Record/PreviewWelcomeViewController.hpp"

#include <Common/ControlBuilders.hpp>

#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/SafeArea.hpp>
#include <platform/ui/StandardColors.hpp>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

#include <functional>

namespace record {

namespace {

    constexpr int swipeDistance = 30;
    constexpr int messageLeading = 7;
    constexpr int closeButtonWidth = 44;
    constexpr int buttonsTop = 16;
    constexpr int imageSide = 40;

    QColor named(const char* name, QColor fallback)
    {
        return platform::ui::namedColor(QString::fromLatin1(name)).value_or(fallback);
    }

    QFont mediumFont(qreal size)
    {
        QFont font = platform::ui::systemFont(size);
        font.setWeight(QFont::Medium);
        return font;
    }

    // The transparent area the sheet spreads over; it keeps the card at its place and turns a click outside the
    // card's buttons, or a downward swipe on the card, into a dismissal.
    class WelcomeArea : public QWidget {
    public:
        WelcomeArea(std::function<void()> layOut, std::function<void()> dismiss)
            : layOut_(std::move(layOut))
            , dismiss_(std::move(dismiss))
        {
            setAttribute(Qt::WA_TranslucentBackground);
        }

        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress) {
                pressedAt_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            } else if (event->type() == QEvent::MouseButtonRelease && pressedAt_) {
                const QPoint moved = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - *pressedAt_;
                pressedAt_.reset();
                const bool swipedDown = moved.y() > swipeDistance && moved.y() > std::abs(moved.x());
                const bool tapped = moved.manhattanLength() < swipeDistance / 3;
                if (swipedDown || tapped) {
                    dismiss_();
                    return true;
                }
            }
            return QWidget::eventFilter(watched, event);
        }

    protected:
        void mousePressEvent(QMouseEvent* event) override
        {
            // Outside the card: nothing dims the preview, a click just closes the sheet.
            event->accept();
            dismiss_();
        }

        void resizeEvent(QResizeEvent* event) override
        {
            QWidget::resizeEvent(event);
            layOut_();
        }

    private:
        std::function<void()> layOut_;
        std::function<void()> dismiss_;
        std::optional<QPoint> pressedAt_;
    };

    // The card: the panel colour within rounded corners, its children clipped to them.
    class CardView : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), WelcomeViewPresentationController::cornerRadius,
                WelcomeViewPresentationController::cornerRadius);
            painter.fillPath(path, named("standardPanelBackground", palette().color(QPalette::Window)));
        }

        void resizeEvent(QResizeEvent* event) override
        {
            QWidget::resizeEvent(event);
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), WelcomeViewPresentationController::cornerRadius,
                WelcomeViewPresentationController::cornerRadius);
            setMask(QRegion(path.toFillPolygon().toPolygon()));
        }
    };

    // A 60 x 80 button: its title at the bottom, its 40-point image at the top, tinted.
    QWidget* makeButtonView(const QString& title, const QString& imageName)
    {
        auto* view = new QWidget;
        view->setFixedSize(PreviewWelcomeViewController::buttonViewSize);
        auto* button = new platform::ui::Button(view);
        button->setObjectName(QStringLiteral("button"));
        button->setText(title);
        button->setFont(mediumFont(24));
        button->setTitleColor(named(common::standardButtonColorName, platform::ui::defaultTintColor()));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: bottom; padding-top: 40px; border: none; }"));
        button->setGeometry(QRect(QPoint(), PreviewWelcomeViewController::buttonViewSize));
        auto* image = new QLabel(view);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setPixmap(QPixmap::fromImage(platform::ui::tintedImage(platform::ui::namedImage(imageName),
            named(common::standardButtonColorName, platform::ui::defaultTintColor()))
                .scaled(imageSide, imageSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        image->setAlignment(Qt::AlignCenter);
        image->setGeometry((PreviewWelcomeViewController::buttonViewSize.width() - imageSide) / 2, 0, imageSide, imageSide);
        return view;
    }

} // namespace

PreviewWelcomeViewController::PreviewWelcomeViewController(const QString& message, int buttons)
    : card_(new CardView)
    , _headerView(new QWidget(card_))
    , _messageLabel(new platform::ui::Label(message, _headerView))
    , _closeButton(new platform::ui::Button(_headerView))
{
    _messageLabel->setFont(mediumFont(24));
    _messageLabel->setAlignment(Qt::AlignCenter);
    _closeButton->setImage(platform::ui::namedImage(QStringLiteral("btn_close")));
    _closeButton->setFlat(true);
    if ((buttons & static_cast<int>(PreviewWelcomeButtons::play)) != 0) {
        _playButtonView = makeButtonView(QStringLiteral("Play"), QStringLiteral("btn_play"));
        _playButtonView->setParent(card_);
        playButtonObservable_ = playButton()->clicks();
    }
    if ((buttons & static_cast<int>(PreviewWelcomeButtons::save)) != 0) {
        _saveButtonView = makeButtonView(QStringLiteral("Save"), QStringLiteral("btn_action"));
        _saveButtonView->setParent(card_);
        saveButtonObservable_ = saveButton()->clicks();
    }
    setPreferredContentSize(preferredSize);
    _closeButton->clicks()
        .subscribe([this](platform::reactive::Unit) { dismiss(true); })
        .disposed(_disposeBag);
}

PreviewWelcomeViewController::~PreviewWelcomeViewController()
{
    _disposeBag.dispose();
    if (card_ != nullptr && card_->parent() == nullptr) {
        delete card_.data();
    }
}

platform::ui::Button* PreviewWelcomeViewController::playButton() const
{
    return _playButtonView ? _playButtonView->findChild<platform::ui::Button*>(QStringLiteral("button")) : nullptr;
}

platform::ui::Button* PreviewWelcomeViewController::saveButton() const
{
    return _saveButtonView ? _saveButtonView->findChild<platform::ui::Button*>(QStringLiteral("button")) : nullptr;
}

std::unique_ptr<QWidget> PreviewWelcomeViewController::loadView()
{
    return std::make_unique<WelcomeArea>([this] { layOutCard(); }, [this] { dismiss(true); });
}

void PreviewWelcomeViewController::viewDidLoad()
{
    auto* area = static_cast<WelcomeArea*>(view());
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), area);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { dismiss(true); });
    card_->setParent(area);
    card_->installEventFilter(area);
    card_->show();

    auto* header = _headerView.data();
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, named("standardBackground", palette.color(QPalette::Window)));
    header->setPalette(palette);
    auto* separator = new QWidget(header);
    separator->setObjectName(QStringLiteral("separator"));
    separator->setAutoFillBackground(true);
    QPalette separatorPalette = separator->palette();
    separatorPalette.setColor(QPalette::Window, named("opaqueSeparatorColor", Qt::lightGray));
    separator->setPalette(separatorPalette);
    separator->lower();
    layOutCard();
}

void PreviewWelcomeViewController::layOutCard()
{
    if (!isViewLoaded()) {
        return;
    }
    const QWidget* area = view();
    const auto insets = platform::ui::safeAreaInsets(*area);
    card_->setGeometry(WelcomeViewPresentationController::frameOfPresentedView(area->size(),
        QMargins(0, static_cast<int>(insets.top), 0, static_cast<int>(insets.bottom)), preferredContentSize()));

    const int width = card_->width();
    _headerView->setGeometry(0, 0, width, headerHeight);
    if (auto* separator = _headerView->findChild<QWidget*>(QStringLiteral("separator"))) {
        separator->setGeometry(0, headerHeight - 1, width, 1);
    }
    _closeButton->setGeometry(width - closeButtonWidth, 0, closeButtonWidth, headerHeight);
    _messageLabel->setGeometry(messageLeading, 0, width - closeButtonWidth - messageLeading, headerHeight);

    // Equal gaps before, between and after the button views.
    std::vector<QWidget*> buttonViews;
    for (QWidget* buttonView : { _playButtonView.data(), _saveButtonView.data() }) {
        if (buttonView != nullptr) {
            buttonViews.push_back(buttonView);
        }
    }
    const int count = static_cast<int>(buttonViews.size());
    const int gap = (width - count * buttonViewSize.width()) / (count + 1);
    for (int index = 0; index < count; ++index) {
        buttonViews[static_cast<std::size_t>(index)]->setGeometry(
            gap + index * (buttonViewSize.width() + gap), headerHeight + buttonsTop, buttonViewSize.width(),
            buttonViewSize.height());
        buttonViews[static_cast<std::size_t>(index)]->show();
    }
}

QRect WelcomeViewPresentationController::frameOfPresentedView(QSize containerSize, const QMargins& safeArea, QSize size)
{
    const double x = (containerSize.width() - size.width()) * 0.5;
    const double y = safeArea.top() + (containerSize.height() - safeArea.top() - safeArea.bottom()) * 0.25
        - size.height() * 0.5;
    return { static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), size.width(), size.height() };
}

std::shared_ptr<platform::ui::AnimatedTransitioning> WelcomeViewTransitioningDelegate::animationControllerForPresented(
    platform::ui::ViewController&, platform::ui::ViewController&)
{
    return nullptr;
}

std::shared_ptr<platform::ui::AnimatedTransitioning> WelcomeViewTransitioningDelegate::animationControllerForDismissed(
    platform::ui::ViewController&)
{
    return nullptr;
}

} // namespace record
