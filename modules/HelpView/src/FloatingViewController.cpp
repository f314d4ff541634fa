#include <HelpView/FloatingViewController.hpp>
#include <HelpView/TutorialManager.hpp>

#include "FloatingCardView.hpp"
#include "FloatingPlacement.hpp"
#include "SnapshotFade.hpp"

#include <Common/ViewUtilitiesWindows.hpp>

#include <platform/ui/Button.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/PanGestureRecognizer.hpp>
#include <platform/ui/SafeArea.hpp>
#include <platform/ui/TapGestureRecognizer.hpp>
#include <platform/web/WebView.hpp>

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

#include <cmath>
#include <limits>

namespace help_view {
namespace {

using platform::ui::GestureState;

std::shared_ptr<FloatingViewController>& currentPlayer()
{
    static std::shared_ptr<FloatingViewController> player;
    // The player's widgets must go while the application object still exists, not with the process's statics.
    static const bool releasedAtQuit = [] {
        if (auto* application = QCoreApplication::instance()) {
            QObject::connect(application, &QCoreApplication::aboutToQuit, [] { player.reset(); });
        }
        return true;
    }();
    Q_UNUSED(releasedAtQuit);
    return player;
}

QPointF infinitePoint()
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    return { infinity, infinity };
}

QRectF lerp(const QRectF& from, const QRectF& to, double t)
{
    return { from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t,
        from.width() + (to.width() - from.width()) * t, from.height() + (to.height() - from.height()) * t };
}

} // namespace

const QString FloatingViewController::videoScript
    = QStringLiteral("    const videos = document.getElementsByTagName('video');"
                     "    for (let i = 0; i < videos.length; i++) {"
                     "        let video = videos[i];"
                     "        video.playbackRate = 0.6;"
                     "        video.onclick = () => { video.webkitEnterFullscreen() };"
                     "        video.onpause = () => { if (!video.webkitDisplayingFullscreen) video.play() }"
                     "    }");

struct FloatingViewController::Private {
    QPointer<FloatingCardView> card;
    std::optional<placement::Placement> active;
    platform::ui::Animation layoutAnimation;
    QPointer<QWidget> watchedWindow;
    QPointer<QWidget> watchedReference;
    bool gestureMinimized = false;

    QWidget* window() const { return card != nullptr ? card->parentWidget() : nullptr; }

    platform::ui::TraitCollection traits() const
    {
        const QWidget* host = window();
        return host != nullptr ? platform::ui::traitsForWindowSize(host->size(), platform::ui::Appearance::light)
                               : platform::ui::TraitCollection {};
    }

    std::optional<placement::Surroundings> surroundings(QWidget* reference) const
    {
        QWidget* host = window();
        if (host == nullptr || reference == nullptr) {
            return std::nullopt;
        }
        const auto insets = platform::ui::safeAreaInsets(*host);
        const QPoint origin = reference->mapTo(host, QPoint(0, 0));
        return placement::Surroundings { QSizeF(host->size()),
            QMarginsF(insets.left, insets.top, insets.right, insets.bottom), QRectF(origin, QSizeF(reference->size())),
            traits() };
    }
};

FloatingViewController::FloatingViewController()
    : d_(std::make_unique<Private>())
{
}

FloatingViewController::~FloatingViewController()
{
    d_->layoutAnimation.stop();
}

std::shared_ptr<FloatingViewController> FloatingViewController::current()
{
    return currentPlayer();
}

std::unique_ptr<QWidget> FloatingViewController::loadView()
{
    auto card = std::make_unique<FloatingCardView>();
    d_->card = card.get();
    return card;
}

void FloatingViewController::viewDidLoad()
{
    FloatingCardView& view = *d_->card;
    view.hide();
    view.webView()->addUserScript(
        QStringLiteral("videos"), videoScript, platform::web::ScriptInjection::documentEnd, true);
    // Tutorial pages have no way back into the application: no script bridge, and links stay in the page's
    // own folder or are refused.
    view.webView()->setNavigationPolicy([](const platform::web::NavigationRequest& request) {
        return request.url.scheme() == QLatin1String("plumo3-page") || request.url.scheme() == QLatin1String("about");
    });

    std::weak_ptr<ViewController> weak = weak_from_this();
    const auto self = [weak]() { return std::static_pointer_cast<FloatingViewController>(weak.lock()); };
    connect(view.closeButton(), &QPushButton::clicked, this, [] {
        if (auto player = current()) {
            player->close();
        }
    });
    connect(view.minimizeButton(), &QPushButton::clicked, this, [self] {
        if (auto player = self()) {
            std::ignore = player->minimize();
        }
    });
    connect(view.pinButton(), &QPushButton::clicked, this, [self] {
        if (auto player = self()) {
            player->togglePin();
        }
    });
    for (QWidget* handle : { view.titleBar(), static_cast<QWidget*>(view.imageView()) }) {
        auto* pan = new platform::ui::PanGestureRecognizer(this);
        pan->attach(handle);
        connect(pan, &platform::ui::GestureRecognizer::action, this,
            [this, pan](GestureState state) { handlePan(*pan, state); });
    }
    auto* tap = new platform::ui::TapGestureRecognizer(this);
    tap->attach(view.imageView());
    connect(tap, &platform::ui::GestureRecognizer::action, this, [this](GestureState state) {
        if (state == GestureState::ended) {
            restore();
        }
    });
}

FloatingCardView& FloatingViewController::card()
{
    view();
    return *d_->card;
}

platform::web::WebView& FloatingViewController::webView()
{
    return *card().webView();
}

void FloatingViewController::show(const QString& tutorialId, const QString& title, const QUrl& pageURL,
    const QUrl& imageURL, const FloatingViewPosition& position, QWidget* referenceView)
{
    const QPixmap picture(localPath(imageURL));
    auto player = current();
    if (!player) {
        player = std::make_shared<FloatingViewController>();
    }
    FloatingCardView& card = player->card();
    card.setPicture(picture);
    card.titleLabel()->setText(title);
    player->tutorialId_ = tutorialId;

    // Fixed places need room: a small window floats the card, centred at its first layout.
    QWidget* host = player->d_->window();
    if (host == nullptr) {
        host = referenceView != nullptr ? referenceView->window() : common::currentKeyWindow();
    }
    const bool roomy = host == nullptr
        || platform::ui::traitsForWindowSize(host->size(), platform::ui::Appearance::light).isRegularRegular();
    player->position_ = roomy ? position : FloatingViewPosition::unplaced();
    player->undockedHeight_ = placement::undockedHeight;
    card.closeButton()->setVisible(referenceView != nullptr);
    card.pinButton()->setVisible(referenceView == nullptr);
    player->updatePinImage();

    const QFileInfo page(localPath(pageURL));
    platform::web::WebView& web = *card.webView();
    web.load(web.servePageFolder(page.absolutePath(), page.fileName()));

    currentPlayer() = player;
    if (referenceView != nullptr && player->referenceView_ != referenceView) {
        player->presentIn(referenceView);
    } else if (referenceView != nullptr) {
        // The same host: the new position takes effect at once.
        player->relayout(false);
    }
}

void FloatingViewController::showOnboardingTutorial(QWidget* referenceView)
{
    const auto tutorial = TutorialManager::shared().onboardingTutorial();
    if (!tutorial || !tutorial->htmlUrl) {
        return;
    }
    show(tutorial->id, tutorial->title, *tutorial->htmlUrl, tutorial->imageUrl,
        tutorial->position.value_or(FloatingViewPosition::dockedRight()), referenceView);
}

bool FloatingViewController::isOnboardingTutorialShown()
{
    const auto player = current();
    return player && player->tutorialId_ == QStringLiteral("onboarding");
}

void FloatingViewController::presentIn(QWidget* referenceView)
{
    referenceView_ = referenceView;
    watch(referenceView);
    FloatingCardView& card = this->card();
    // The card goes into its host's window: the key window may be another one, or none while a popup opens.
    QWidget* window = referenceView != nullptr ? referenceView->window() : common::currentKeyWindow();
    if (window == nullptr) {
        return;
    }
    card.setParent(window);
    watch(window);
    relayout(false);
    card.show();
    card.raise();
    SnapshotFade::run(card.innerView(), 0, 1, fadeMilliseconds);
}

void FloatingViewController::setReferenceView(QWidget* view)
{
    referenceView_ = view;
    FloatingCardView& card = this->card();
    if (view != nullptr) {
        watch(view);
        if (card.parentWidget() == nullptr) {
            presentIn(view);
        } else {
            relayout(true);
        }
    } else {
        pinAtCurrentFrame();
    }
    bringToFront();
    if (card.closeButton()->isVisibleTo(&card)) {
        card.closeButton()->hide();
        const auto traits = d_->traits();
        const bool compact = traits.horizontalSizeClass == platform::ui::SizeClass::compact
            || traits.verticalSizeClass == platform::ui::SizeClass::compact;
        card.pinButton()->setVisible(!compact);
    }
}

void FloatingViewController::close()
{
    std::weak_ptr<ViewController> weak = weak_from_this();
    FloatingCardView& card = this->card();
    const auto finish = [weak](bool) {
        if (auto player = std::static_pointer_cast<FloatingViewController>(weak.lock())) {
            player->card().hide();
            player->card().setParent(nullptr);
            if (currentPlayer() == player) {
                currentPlayer().reset();
            }
        }
    };
    if (card.parentWidget() == nullptr || card.isHidden()) {
        finish(true);
        return;
    }
    SnapshotFade::run(card.innerView(), 1, 0, fadeMilliseconds, finish);
}

void FloatingViewController::bringToFront()
{
    if (d_->card != nullptr && d_->card->parentWidget() != nullptr) {
        d_->card->raise();
    }
}

void FloatingViewController::relayout(bool animated, int milliseconds)
{
    const auto surroundings = d_->surroundings(referenceView_);
    if (!surroundings) {
        return;
    }
    position_ = placement::placed(position_, undockedHeight_, *surroundings);
    d_->active = placement::placementFor(position_, undockedHeight_);
    FloatingCardView& card = *d_->card;
    const QRectF target = d_->active->frame(*surroundings);
    if (!animated) {
        d_->layoutAnimation.stop();
        card.setGeometry(target.toRect());
        return;
    }
    const QRectF from = card.geometry();
    platform::ui::Timing timing;
    timing.duration = std::chrono::milliseconds(milliseconds);
    QPointer<FloatingCardView> guard(&card);
    d_->layoutAnimation = platform::ui::Animator::animate(
        timing,
        [guard, from, this](double progress) {
            const auto now = d_->surroundings(referenceView_);
            if (guard && now && d_->active) {
                guard->setGeometry(lerp(from, d_->active->frame(*now), progress).toRect());
            }
        },
        {}, d_.get());
}

void FloatingViewController::pinAtCurrentFrame()
{
    if (d_->window() == nullptr) {
        return;
    }
    d_->layoutAnimation.stop();
    d_->active = placement::placementForFrame(d_->card->geometry(), position_, undockedHeight_);
}

void FloatingViewController::updateLayout()
{
    relayout(false);
}

bool FloatingViewController::minimize()
{
    QWidget* window = d_->window();
    if (window == nullptr || position_.isCorner()) {
        return false;
    }
    maximizedPosition_ = position_;
    position_ = placement::minimizedPosition(position_, QRectF(d_->card->geometry()).center(), QSizeF(window->size()));
    setContentOpacity(0, true);
    relayout(true, fadeMilliseconds);
    return true;
}

void FloatingViewController::restore()
{
    if (d_->window() == nullptr || !position_.isCorner()) {
        return;
    }
    position_ = maximizedPosition_;
    setContentOpacity(1, true);
    relayout(true, fadeMilliseconds);
}

void FloatingViewController::togglePin()
{
    if (position_.isFixed()) {
        position_ = FloatingViewPosition::undocked(QPointF(card().geometry().topLeft()));
        relayout(true);
    } else if (QWidget* window = d_->window()) {
        position_ = placement::pinnedPosition(QRectF(d_->card->geometry()).center(), QSizeF(window->size()));
        relayout(true);
    }
    updatePinImage();
}

void FloatingViewController::keepInsideSafeArea()
{
    QWidget* window = d_->window();
    if (window == nullptr || position_.isFixed()) {
        return;
    }
    const auto insets = platform::ui::safeAreaInsets(*window);
    const QRectF frame(d_->card->geometry());
    const QPointF inside = placement::keptInside(
        frame, QSizeF(window->size()), QMarginsF(insets.left, insets.top, insets.right, insets.bottom));
    if (inside != position_.point()) {
        position_ = FloatingViewPosition::undocked(inside);
        updateLayout();
    }
}

void FloatingViewController::setContentOpacity(double opacity, bool animated)
{
    if (opacity == contentOpacity_) {
        return;
    }
    contentOpacity_ = opacity;
    QWidget* content = d_->card->contentView();
    if (!animated) {
        content->setVisible(opacity > 0);
        return;
    }
    SnapshotFade::run(content, 1 - opacity, opacity, fadeMilliseconds);
}

void FloatingViewController::handlePan(const platform::ui::GestureRecognizer& recognizer, GestureState state)
{
    QWidget* window = d_->window();
    if (window == nullptr || referenceView_ == nullptr) {
        return;
    }
    const bool minimized = state == GestureState::began ? position_.isCorner() : keepCorner_;
    const QPointF finger = recognizer.location(window);
    const auto [target, keepCorner]
        = placement::dragTarget(finger, QSizeF(window->size()), minimized, maximizedPosition_);
    keepCorner_ = keepCorner;
    FloatingCardView& card = *d_->card;
    switch (state) {
    case GestureState::began:
        panOffset_ = target.isCorner() ? infinitePoint() : finger - QPointF(card.geometry().topLeft());
        if (!position_.isCorner()) {
            maximizedPosition_ = position_;
        }
        if (position_.isFixed()) {
            pinAtCurrentFrame();
        }
        break;
    case GestureState::changed: {
        if (!d_->active || d_->active->form != placement::Placement::Form::free) {
            break;
        }
        const auto surroundings = d_->surroundings(referenceView_);
        const double oldWidth = d_->active->freeFrame.width();
        const auto step = placement::dragStep(target, finger, panOffset_, undockedHeight_, *surroundings);
        panOffset_ = step.panOffset;
        position_ = step.position;
        d_->active->freeFrame = step.frame;
        const double opacity = target.isCorner() ? 0 : 1;
        const bool changesForm = step.frame.width() != oldWidth;
        setContentOpacity(opacity, changesForm);
        if (changesForm) {
            const QRectF from = card.geometry();
            platform::ui::Timing timing;
            timing.duration = std::chrono::milliseconds(fadeMilliseconds);
            QPointer<FloatingCardView> guard(&card);
            d_->layoutAnimation = platform::ui::Animator::animate(
                timing,
                [guard, from, this](double progress) {
                    if (guard && d_->active) {
                        guard->setGeometry(lerp(from, d_->active->freeFrame, progress).toRect());
                    }
                },
                {}, d_.get());
        } else if (!d_->layoutAnimation.isRunning()) {
            card.setGeometry(step.frame.toRect());
        }
        break;
    }
    case GestureState::ended:
    case GestureState::cancelled:
        relayout(true);
        break;
    default:
        break;
    }
}

void FloatingViewController::updatePinImage()
{
    FloatingCardView& card = this->card();
    card.pinButton()->setImage(
        platform::ui::namedImage(position_.isFixed() ? QStringLiteral("pin.slash") : QStringLiteral("pin.fill")));
}

void FloatingViewController::watch(QWidget* widget)
{
    QPointer<QWidget>& slot = widget == d_->window() ? d_->watchedWindow : d_->watchedReference;
    if (slot == widget) {
        return;
    }
    if (slot) {
        slot->removeEventFilter(this);
    }
    slot = widget;
    widget->installEventFilter(this);
}

bool FloatingViewController::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if ((type == QEvent::Resize || type == QEvent::Move) && d_->active && !d_->layoutAnimation.isRunning()
        && (watched == d_->watchedWindow || watched == d_->watchedReference)) {
        // The card's rules hold as the window or the host screen changes, as constraints would.
        if (const auto surroundings = d_->surroundings(referenceView_)) {
            d_->card->setGeometry(d_->active->frame(*surroundings).toRect());
        }
    }
    return ViewController::eventFilter(watched, event);
}

} // namespace help_view
