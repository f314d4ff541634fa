#include "Record/PreviewVideoCanvasViewController.hpp"

#include <Common/Constants.hpp>

#include <platform/gpu/Texture.hpp>
#include <platform/ui/Appearance.hpp>
#include <platform/ui/Fonts.hpp>

#include <QPainter>
#include <QPainterPath>

namespace record {

namespace {

    constexpr int progressLabelTop = 24;
    constexpr int progressLabelMinimumWidth = 144;
    constexpr int progressLabelHeight = 21;
    constexpr int progressBarGap = 8;
    constexpr int progressBarHeight = 2;

    // The checkerboard of the appearance behind the movie, so that its transparent parts show.
    class CheckerboardView : public QWidget {
    public:
        explicit CheckerboardView(std::function<void()> layOut)
            : layOut_(std::move(layOut))
        {
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            const bool dark = platform::ui::appearanceOf(palette()) == platform::ui::Appearance::dark;
            painter.fillRect(rect(), dark ? common::Constants::darkGreyCheckerboardColor() : common::Constants::lightCheckerboardColor());
        }

        void resizeEvent(QResizeEvent* event) override
        {
            QWidget::resizeEvent(event);
            layOut_();
        }

    private:
        std::function<void()> layOut_;
    };

    // The progress panel: a rounded, frosted surface of the appearance, its children clipped to its corners.
    class ProgressPanel : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            const bool dark = platform::ui::appearanceOf(palette()) == platform::ui::Appearance::dark;
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), PreviewVideoCanvasViewController::progressPanelCornerRadius,
                PreviewVideoCanvasViewController::progressPanelCornerRadius);
            painter.fillPath(path, dark ? QColor(44, 44, 46, 230) : QColor(250, 250, 250, 230));
        }

        void resizeEvent(QResizeEvent* event) override
        {
            QWidget::resizeEvent(event);
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), PreviewVideoCanvasViewController::progressPanelCornerRadius,
                PreviewVideoCanvasViewController::progressPanelCornerRadius);
            setMask(QRegion(path.toFillPolygon().toPolygon()));
        }
    };

} // namespace

PreviewVideoPlayerView::PreviewVideoPlayerView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PreviewVideoPlayerView::setPlayer(std::shared_ptr<platform::media::MoviePlayer> player)
{
    pictureSubscription_.dispose();
    player_ = std::move(player);
    picture_ = QImage();
    if (player_) {
        pictureSubscription_ = player_->pictureChanged().subscribe([this](bool) {
            const auto texture = player_->currentTexture();
            picture_ = texture ? texture->toImage() : QImage();
            update();
        });
        if (const auto texture = player_->currentTexture()) {
            picture_ = texture->toImage();
        }
    }
    update();
}

QRect PreviewVideoPlayerView::pictureRect() const
{
    if (picture_.isNull()) {
        return {};
    }
    const QSize fitted = picture_.size().scaled(size(), Qt::KeepAspectRatio);
    return { QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted };
}

void PreviewVideoPlayerView::paintEvent(QPaintEvent*)
{
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), picture_);
}

PreviewVideoCanvasViewController::PreviewVideoCanvasViewController()
    : _playerView(new PreviewVideoPlayerView)
    , _progressContainerView(new ProgressPanel)
    , _progressLabel(new platform::ui::Label(QStringLiteral("Preparing your video..."), _progressContainerView))
    , _progressView(new QProgressBar(_progressContainerView))
{
    _progressContainerView->hide();
    _progressLabel->setFont(platform::ui::systemFont(13));
    _progressLabel->setAlignment(Qt::AlignCenter);
    _progressView->setRange(0, 1000);
    _progressView->setValue(0);
    _progressView->setTextVisible(false);
    _progressView->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: rgba(120, 120, 128, 80); }"
                                                " QProgressBar::chunk { background: #007aff; }"));
}

PreviewVideoCanvasViewController::~PreviewVideoCanvasViewController()
{
    if (_playerView != nullptr) {
        _playerView->setPlayer(nullptr);
    }
    for (QWidget* view : std::initializer_list<QWidget*> { _playerView, _progressContainerView }) {
        if (view != nullptr && view->parent() == nullptr) {
            delete view;
        }
    }
}

std::unique_ptr<QWidget> PreviewVideoCanvasViewController::loadView()
{
    return std::make_unique<CheckerboardView>([this] { layOut(); });
}

void PreviewVideoCanvasViewController::viewDidLoad()
{
    QWidget* root = view();
    _playerView->setParent(root);
    _playerView->show();
    _progressContainerView->setParent(root);
    _progressContainerView->raise();
    layOut();
}

void PreviewVideoCanvasViewController::setProgress(float progress)
{
    _progressView->setValue(static_cast<int>(std::lround(std::clamp(progress, 0.0F, 1.0F) * 1000)));
}

void PreviewVideoCanvasViewController::layOut()
{
    if (!isViewLoaded()) {
        return;
    }
    const QRect bounds = view()->rect();
    _playerView->setGeometry(bounds);
    QRect panel(QPoint(), progressPanelSize);
    panel.moveCenter(bounds.center());
    _progressContainerView->setGeometry(panel);
    const int labelWidth = std::max(progressLabelMinimumWidth, _progressLabel->sizeHint().width());
    _progressLabel->setGeometry(
        (panel.width() - labelWidth) / 2, progressLabelTop, labelWidth, progressLabelHeight);
    _progressView->setGeometry((panel.width() - progressBarWidth) / 2,
        progressLabelTop + progressLabelHeight + progressBarGap, progressBarWidth, progressBarHeight);
}

} // namespace record
