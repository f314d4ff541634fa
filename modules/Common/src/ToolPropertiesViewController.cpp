#include <Common/ToolPropertiesViewController.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/Appearance.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/SafeArea.hpp>

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace common {

namespace {

using platform::ui::Animator;
using platform::ui::Easing;
using platform::ui::Timing;

// The panel's surface: rounded, clipped to its corners, filled with a translucent colour of the appearance
// (what a blurred backdrop would look like).
class PanelSurface : public QWidget {
public:
    PanelSurface() { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill
            = platform::ui::namedColor(QStringLiteral("panelBackground")).value_or(QColor(242, 242, 247, 217));
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ToolPropertiesViewController::cornerRadius,
            ToolPropertiesViewController::cornerRadius);
        painter.fillPath(path, fill);
        // A hairline keeps the panel apart from a background of its own colour.
        painter.setPen(QPen(QColor(0, 0, 0, 40), 1.0));
        painter.drawPath(path);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Children are clipped to the rounded corners.
        QPainterPath path;
        path.addRoundedRect(
            QRectF(rect()), ToolPropertiesViewController::cornerRadius, ToolPropertiesViewController::cornerRadius);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
};

} // namespace

ToolPropertiesViewController::ToolPropertiesViewController(const QSize& viewSize)
    : contentView_(new QWidget)
{
    ViewController::setPreferredContentSize(viewSize);
}

ToolPropertiesViewController::~ToolPropertiesViewController()
{
    slide_.stop();
    if (!parentView_.isNull()) {
        parentView_->removeEventFilter(this);
    }
    if (!contentView_.isNull() && contentView_->parent() == nullptr) {
        delete contentView_.data();
    }
}

std::unique_ptr<QWidget> ToolPropertiesViewController::loadView()
{
    auto surface = std::make_unique<PanelSurface>();
    auto* layout = new QVBoxLayout(surface.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(contentView_.data());
    return surface;
}

void ToolPropertiesViewController::viewDidLoad()
{
    view()->setFixedSize(preferredContentSize());
    swipeDown_ = std::make_unique<platform::ui::SwipeGestureRecognizer>();
    swipeDown_->setDirection(platform::ui::SwipeGestureRecognizer::down);
    swipeDown_->setCancelsTouchesInView(false);
    swipeDown_->attach(view());
    connect(swipeDown_.get(), &platform::ui::GestureRecognizer::action, this, [this](platform::ui::GestureState state) {
        if (state == platform::ui::GestureState::ended) {
            hide();
        }
    });
}

QRect ToolPropertiesViewController::frameAt(int lift) const
{
    if (parentView_.isNull()) {
        return {};
    }
    const QSize size = preferredContentSize();
    const QRect safe = platform::ui::safeAreaRect(*parentView_).adjusted(safeAreaMargin, 0, -safeAreaMargin, 0);
    const int centre = centerX_.isValid() ? centerX_.resolve(*parentView_) : parentView_->width() / 2;
    // Centred on the anchor unless that would cross the safe area; on a parent too narrow, the left edge wins.
    const int left = std::max(safe.left(), std::min(centre - size.width() / 2, safe.right() + 1 - size.width()));
    const int anchorY = bottom_.isValid() ? bottom_.resolve(*parentView_) : parentView_->height();
    return { left, anchorY - lift - size.height(), size.width(), size.height() };
}

void ToolPropertiesViewController::placeAt(int lift)
{
    lift_ = lift;
    if (isViewLoaded()) {
        view()->setGeometry(frameAt(lift));
    }
}

void ToolPropertiesViewController::show(platform::ui::ViewController& parent, QWidget* above,
    platform::ui::XAxisAnchor centerX, platform::ui::YAxisAnchor bottom)
{
    if (visible_) {
        return;
    }
    visible_ = true;
    slide_.stop();
    parent.addChild(std::static_pointer_cast<ViewController>(shared_from_this()));
    QWidget* panel = view();
    parentView_ = parent.view();
    centerX_ = std::move(centerX);
    bottom_ = std::move(bottom);
    panel->setParent(parentView_);
    if (above != nullptr && above->parentWidget() == parentView_) {
        panel->stackUnder(above);
        above->stackUnder(panel);
    } else {
        panel->raise();
    }
    parentView_->installEventFilter(this);
    const int hidden = -preferredContentSize().height();
    placeAt(hidden);
    panel->show();
    didMoveToParent(&parent);
    beginAppearanceTransition(true, true);
    slide_ = Animator::animate(
        Timing { slideDuration, Easing::easeOut, std::nullopt, std::chrono::milliseconds(0) },
        [this, hidden](double p) { placeAt(static_cast<int>(std::lround(hidden + (anchorGap - hidden) * p))); },
        [this](bool finished) {
            if (finished) {
                endAppearanceTransition();
            }
        },
        this);
}

platform::async::Promise<void> ToolPropertiesViewController::hide()
{
    if (!visible_) {
        return platform::async::Promise<void>::resolved();
    }
    visible_ = false;
    // Not a structured binding: the lambdas below capture the resolver.
    const auto pending = platform::async::Promise<void>::pending();
    const auto promise = pending.first;
    const auto resolver = pending.second;
    std::weak_ptr<ViewController> weak = shared_from_this();
    platform::async::MainQueue::async([weak, resolver = resolver] {
        const auto self = std::static_pointer_cast<ToolPropertiesViewController>(weak.lock());
        // Gone, or shown again before the slide could start: nothing to take away.
        if (!self || self->visible_) {
            resolver.fulfill();
            return;
        }
        self->beginAppearanceTransition(false, true);
        const int from = self->lift_;
        const int to = from - self->preferredContentSize().height();
        ToolPropertiesViewController* panel = self.get();
        self->slide_ = Animator::animate(
            Timing { slideDuration, Easing::easeOut, std::nullopt, std::chrono::milliseconds(0) },
            [panel, from, to](double p) { panel->placeAt(static_cast<int>(std::lround(from + (to - from) * p))); },
            [weak, resolver = resolver](bool) {
                if (const auto current = std::static_pointer_cast<ToolPropertiesViewController>(weak.lock())) {
                    // Shown again meanwhile: it stays.
                    if (!current->visible_) {
                        current->endAppearanceTransition();
                        current->detach();
                    }
                }
                resolver.fulfill();
            },
            panel);
    });
    return promise;
}

void ToolPropertiesViewController::detach()
{
    slide_.stop();
    visible_ = false;
    if (!parentView_.isNull()) {
        parentView_->removeEventFilter(this);
    }
    parentView_.clear();
    if (appearanceState() != AppearanceState::disappeared) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
    if (isViewLoaded()) {
        view()->hide();
        view()->setParent(nullptr);
    }
    removeFromParent();
}

void ToolPropertiesViewController::setPreferredContentSize(const QSize& size, bool animated)
{
    const QSize from = preferredContentSize();
    if (!isViewLoaded() || !animated || parentView_.isNull()) {
        ViewController::setPreferredContentSize(size);
        if (isViewLoaded()) {
            view()->setFixedSize(size);
            placeAt(lift_);
        }
        return;
    }
    ViewController::setPreferredContentSize(size);
    std::weak_ptr<ViewController> weak = shared_from_this();
    Animator::animate(
        Timing { slideDuration, Easing::easeOut, std::nullopt, std::chrono::milliseconds(0) },
        [weak, from, size](double p) {
            const auto self = std::static_pointer_cast<ToolPropertiesViewController>(weak.lock());
            if (!self) {
                return;
            }
            const QSize now(static_cast<int>(std::lround(from.width() + (size.width() - from.width()) * p)),
                static_cast<int>(std::lround(from.height() + (size.height() - from.height()) * p)));
            self->view()->setFixedSize(now);
            // The bottom stays where it is while the panel grows upwards.
            const QRect frame = self->frameAt(self->lift_);
            self->view()->setGeometry(
                QRect(frame.left(), frame.bottom() + 1 - now.height(), now.width(), now.height()));
        },
        {}, this);
}

bool ToolPropertiesViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentView_.data() && event->type() == QEvent::Resize && !slide_.isRunning()) {
        placeAt(lift_);
    }
    return ViewController::eventFilter(watched, event);
}

} // namespace common
