#include <GalleryView/CardOffset.hpp>
#include <GalleryView/GalleryCollectionViewCell.hpp>
#include <GalleryView/GalleryColors.hpp>

#include <Common/ControlBuilders.hpp>

#include <platform/ui/Animation.hpp>
#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>

#include <cmath>

namespace gallery_view {

namespace {

constexpr int infoHeight = 60;
constexpr int moreButtonWidth = 44;
constexpr double stripeRatio = 20.0 / 63.0;

void setBackground(QWidget* view, const QString& colorName)
{
    QPalette palette = view->palette();
    if (const auto color = galleryColor(colorName)) {
        palette.setColor(QPalette::Window, *color);
        view->setAutoFillBackground(true);
    } else {
        view->setAutoFillBackground(false);
    }
    view->setPalette(palette);
}

void setTextColor(QLabel* label, const QString& colorName)
{
    QPalette palette = label->palette();
    if (const auto color = galleryColor(colorName)) {
        palette.setColor(QPalette::WindowText, *color);
    }
    label->setPalette(palette);
}

platform::ui::Button* operationButton(QWidget* parent, const QString& title)
{
    auto* button = common::makeStandardTextButton(new platform::ui::Button(parent), title, 13);
    button->setParent(parent);
    return button;
}

} // namespace

void ThumbnailView::setImage(QImage image)
{
    image_ = std::move(image);
    update();
}

void ThumbnailView::paintEvent(QPaintEvent*)
{
    if (image_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image_);
}

GalleryCollectionViewCell::GalleryCollectionViewCell(QWidget* parent)
    : QWidget(parent)
    , buttonView_(new QWidget(this))
    , mainView_(new QWidget(this))
{
    deleteBackgroundView_ = new QWidget(buttonView_);
    deleteButton_ = operationButton(buttonView_, QStringLiteral("Delete"));
    duplicateButton_ = operationButton(buttonView_, QStringLiteral("Duplicate"));
    exportButton_ = operationButton(buttonView_, QStringLiteral("Export"));
    viewButton_ = operationButton(buttonView_, QStringLiteral("Project View"));

    thumbnailBackgroundView_ = new QWidget(mainView_);
    for (int stripe = 0; stripe < 3; ++stripe) {
        thumbnailLayerViews_.push_back(new QWidget(thumbnailBackgroundView_));
    }
    thumbnailView_ = new ThumbnailView(thumbnailBackgroundView_);
    infoView_ = new QWidget(mainView_);
    titleLabel_ = new QLabel(infoView_);
    titleLabel_->setFont(platform::ui::systemFont(18));
    tagsLabel_ = new QLabel(infoView_);
    tagsLabel_->setFont(platform::ui::systemFont(13));
    moreButton_ = common::makeStandardButton(new platform::ui::Button(infoView_), QStringLiteral("btn_more"));
    moreButton_->setParent(infoView_);
    moreButton_->setAccessibleName(QStringLiteral("more"));
    selectionRing_ = new QWidget(mainView_);
    selectionRing_->setAttribute(Qt::WA_TransparentForMouseEvents);
    selectionRing_->setAttribute(Qt::WA_StyledBackground);
    selectionRing_->setStyleSheet(QStringLiteral("border: 3px solid palette(highlight);"));
    selectionRing_->hide();
    applyColors();

    pan_ = new platform::ui::PanGestureRecognizer(this);
    pan_->attach(mainView_);
    pan_->setShouldBegin([this](platform::ui::GestureRecognizer& recognizer) {
        const QPointF velocity = static_cast<platform::ui::PanGestureRecognizer&>(recognizer).velocity(mainView_);
        return std::abs(velocity.y()) < std::abs(velocity.x());
    });
    QPointer<GalleryCollectionViewCell> weak(this);
    pan_->actions()
        .subscribe([weak](platform::ui::GestureState state) {
            if (weak) {
                weak->handlePan(state);
            }
        })
        .disposed(disposeBag_);
    tap_ = new platform::ui::TapGestureRecognizer(this);
    tap_->attach(mainView_);
    // A click on one of the card's buttons belongs to the button; it does not open the project as well.
    tap_->setShouldBegin([this](platform::ui::GestureRecognizer& recognizer) {
        const QPoint at = recognizer.location(mainView_).toPoint();
        for (QWidget* hit = mainView_->childAt(at); hit != nullptr && hit != mainView_;
             hit = hit->parentWidget()) {
            if (qobject_cast<QAbstractButton*>(hit) != nullptr) {
                return false;
            }
        }
        return true;
    });
    tap_->actions()
        .subscribe([weak](platform::ui::GestureState state) {
            if (weak && state == platform::ui::GestureState::ended) {
                emit weak->tapped();
            }
        })
        .disposed(disposeBag_);

    QObject::connect(moreButton_, &QPushButton::clicked, this, [this] {
        moreButton_->setEnabled(false);
        toggleButtonView([weak = QPointer<GalleryCollectionViewCell>(this)] {
            if (weak) {
                weak->moreButton_->setEnabled(true);
            }
        });
    });
}

void GalleryCollectionViewCell::applyColors()
{
    setBackground(mainView_, QStringLiteral("galleryCellMainViewBackground"));
    setBackground(infoView_, QStringLiteral("galleryCellMainViewBackground"));
    setBackground(deleteBackgroundView_, QStringLiteral("galleryCellDeleteButtonBackground"));
    setBackground(buttonView_, QStringLiteral("galleryCellButtonViewBackground"));
    setBackground(thumbnailBackgroundView_, QStringLiteral("galleryCellThumbnailViewBackground"));
    for (QWidget* stripe : thumbnailLayerViews_) {
        setBackground(stripe, QStringLiteral("galleryCellThumbnailLayer"));
    }
    setTextColor(titleLabel_, QStringLiteral("galleryCellTitleLabelText"));
    setTextColor(tagsLabel_, QStringLiteral("galleryCellTagsLabelText"));
    if (const auto tint = galleryColor(QStringLiteral("galleryMoreButtonTint"))) {
        moreButton_->setTintColor(*tint);
    }
    for (platform::ui::Button* button : { deleteButton_, duplicateButton_, exportButton_, viewButton_ }) {
        if (const auto color = galleryColor(QStringLiteral("galleryCellButtonText"))) {
            button->setTitleColor(*color);
        }
    }
}

void GalleryCollectionViewCell::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !applyingColors_) {
        applyingColors_ = true;
        applyColors();
        applyingColors_ = false;
    }
}

void GalleryCollectionViewCell::configure(const model::GalleryDocument& document,
    GalleryCollectionViewCellDelegate* delegate, const std::shared_ptr<ButtonAction>& deleteAction,
    const std::shared_ptr<ButtonAction>& duplicateAction, const std::shared_ptr<ButtonAction>& exportAction,
    const std::shared_ptr<ButtonAction>& viewAction)
{
    galleryDocumentId_ = document.id();
    delegate_ = delegate;
    if (document.thumbnailData) {
        setThumbnailData(*document.thumbnailData);
    } else {
        thumbnailView_->setImage(platform::ui::namedImage(QStringLiteral("img_missing_project_thumbnail")));
    }
    titleLabel_->setText(document.title.value_or(QString()));
    tagsLabel_->setText(document.tags.value_or(QString()));
    deleteAction->bind(*deleteButton_, document.id());
    duplicateAction->bind(*duplicateButton_, document.id());
    exportAction->bind(*exportButton_, document.id());
    viewAction->bind(*viewButton_, document.id());
    moreButton_->setHidden(document.isTutorial);
    pan_->setEnabled(!document.isTutorial);
}

void GalleryCollectionViewCell::setFrameHighlighted(bool highlighted)
{
    selectionRing_->setVisible(highlighted);
    selectionRing_->raise();
}

void GalleryCollectionViewCell::setThumbnailData(const QByteArray& data)
{
    thumbnailView_->setImage(QImage::fromData(data));
}

void GalleryCollectionViewCell::prepareForReuse()
{
    for (QPushButton* button : { deleteButton_, duplicateButton_, exportButton_, viewButton_ }) {
        ButtonAction::unbind(*button);
        button->setEnabled(true);
    }
    galleryDocumentId_.reset();
    delegate_ = nullptr;
    if (offset_ != 0) {
        platform::ui::Timing immediately;
        immediately.duration = std::chrono::milliseconds(0);
        platform::ui::Animator::animate(immediately, [](double) {}, {}, this);
        setOffset(0);
    }
}

void GalleryCollectionViewCell::setOffset(double offset)
{
    offset_ = offset;
    layoutFace();
}

void GalleryCollectionViewCell::animateOffset(
    double target, std::function<void()> completion, std::optional<double> springVelocity)
{
    platform::ui::Timing timing;
    timing.duration = std::chrono::milliseconds(animationMilliseconds);
    if (springVelocity) {
        timing.easing = platform::ui::Easing::easeOut;
        timing.spring = platform::ui::Spring { 1.0, *springVelocity };
    }
    const double from = offset_;
    offset_ = target;
    QPointer<GalleryCollectionViewCell> weak(this);
    platform::ui::Animator::animate(
        timing,
        [weak, from, target](double progress) {
            if (weak) {
                weak->mainView_->move(static_cast<int>(std::lround(from + (target - from) * progress)), 0);
            }
        },
        [completion = std::move(completion)](bool) {
            if (completion) {
                completion();
            }
        },
        this);
}

void GalleryCollectionViewCell::toggleButtonView(std::function<void()> finished)
{
    const double target = offset_ == 0 ? -buttonWidth : 0;
    QPointer<GalleryCollectionViewCell> weak(this);
    animateOffset(target, [weak, target, finished = std::move(finished)] {
        if (weak && target != 0) {
            weak->closeOtherCells();
        }
        if (finished) {
            finished();
        }
    });
}

void GalleryCollectionViewCell::closeOtherCells()
{
    if (delegate_ == nullptr) {
        return;
    }
    for (GalleryCollectionViewCell* cell : delegate_->visibleCells()) {
        if (cell != this && cell->offset() != 0) {
            cell->animateOffset(0);
        }
    }
}

void GalleryCollectionViewCell::handlePan(platform::ui::GestureState state)
{
    using platform::ui::GestureState;
    switch (state) {
    case GestureState::began:
        startOffset_ = offset_;
        break;
    case GestureState::changed: {
        if (!startOffset_) {
            break;
        }
        const double offset = draggedOffset(*startOffset_, pan_->translation(this).x(), width());
        if (offset != offset_) {
            setOffset(offset);
        }
        break;
    }
    case GestureState::ended: {
        startOffset_.reset();
        const double velocity = pan_->velocity(this).x();
        const auto target = releaseTarget(offset_, velocity);
        if (!target) {
            break;
        }
        QPointer<GalleryCollectionViewCell> weak(this);
        const double settled = *target;
        animateOffset(
            settled,
            [weak, settled] {
                if (weak && settled != 0) {
                    weak->closeOtherCells();
                }
            },
            std::abs(velocity / buttonWidth));
        break;
    }
    default:
        break;
    }
}

void GalleryCollectionViewCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
    layoutFace();
}

void GalleryCollectionViewCell::layoutFace()
{
    const int w = width();
    const int h = height();
    mainView_->setGeometry(static_cast<int>(std::lround(offset_)), 0, w, h);
    const int thumbnailHeight = static_cast<int>(std::lround(w * 7.0 / 23.0));
    thumbnailBackgroundView_->setGeometry(0, 0, w, thumbnailHeight);
    thumbnailView_->setGeometry(0, 0, w, thumbnailHeight);
    const int stripe = static_cast<int>(std::lround(thumbnailHeight * stripeRatio));
    thumbnailLayerViews_[0]->setGeometry(0, 0, w, stripe);
    thumbnailLayerViews_[1]->setGeometry(0, (thumbnailHeight - stripe) / 2, w, stripe);
    thumbnailLayerViews_[2]->setGeometry(0, thumbnailHeight - stripe, w, stripe);
    infoView_->setGeometry(0, h - infoHeight, w, infoHeight);
    const int labelWidth = std::max(0, w - moreButtonWidth - 8 - 12);
    titleLabel_->setGeometry(12, 8, labelWidth, 24);
    tagsLabel_->setGeometry(12, 32, labelWidth, 20);
    moreButton_->setGeometry(w - moreButtonWidth, 0, moreButtonWidth, infoHeight);
    selectionRing_->setGeometry(0, 0, w, h);
}

void GalleryCollectionViewCell::layoutButtons()
{
    const int w = width();
    const int h = height();
    buttonView_->setGeometry(0, 0, w, h);
    int columnWidth = static_cast<int>(buttonWidth);
    for (QPushButton* button : { deleteButton_, duplicateButton_, exportButton_, viewButton_ }) {
        columnWidth = std::max(columnWidth, button->sizeHint().width());
    }
    const int rowHeight = h / 4;
    int top = 0;
    int row = 0;
    for (QPushButton* button : { deleteButton_, duplicateButton_, exportButton_, viewButton_ }) {
        const int height = row == 3 ? h - top : rowHeight;
        button->setGeometry(w - columnWidth, top, columnWidth, height);
        top += height;
        ++row;
    }
    deleteBackgroundView_->setGeometry(0, 0, w, rowHeight);
}

} // namespace gallery_view
