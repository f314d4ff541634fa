#include <Common/ProgressView.hpp>

#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace common {

namespace {

constexpr int barSteps = 1000;

// The rounded box of the overlay, clipped to its corners.
class RoundedBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), ProgressView::cornerRadius, ProgressView::cornerRadius);
        painter.fillPath(path,
            platform::ui::namedColor(QStringLiteral("controlBackground")).value_or(palette().color(QPalette::Window)));
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), ProgressView::cornerRadius, ProgressView::cornerRadius);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
};

} // namespace

ProgressView::ProgressView(const QString& title, Progress& progress, QWidget* parent)
    : QWidget(parent)
    , container_(new RoundedBox(this))
    , titleLabel_(new platform::ui::Label(title, container_))
    , bar_(new QProgressBar(container_))
{
    setAttribute(Qt::WA_TranslucentBackground);
    titleLabel_->setFont(platform::ui::systemFont(15.0));
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setWordWrap(true);
    if (const auto color = platform::ui::namedColor(QStringLiteral("standardLabel"))) {
        QPalette palette = titleLabel_->palette();
        palette.setColor(QPalette::WindowText, *color);
        titleLabel_->setPalette(palette);
    }
    bar_->setRange(0, barSteps);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(6);
    container_->setFixedWidth(containerWidth);
    auto* boxLayout = new QVBoxLayout(container_);
    boxLayout->setContentsMargins(20, 18, 20, 20);
    boxLayout->setSpacing(14);
    boxLayout->addWidget(titleLabel_);
    boxLayout->addWidget(bar_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(container_, 0, Qt::AlignCenter);

    connect(&progress, &Progress::fractionCompletedChanged, this, &ProgressView::showFraction);
    showFraction(progress.fractionCompleted());
}

void ProgressView::showFraction(double fraction)
{
    bar_->setValue(static_cast<int>(std::lround(fraction * barSteps)));
}

void ProgressView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 90));
}

} // namespace common
