#pragma once

#include <GalleryView/ButtonAction.hpp>

#include <Model/GalleryDocument.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/PanGestureRecognizer.hpp>
#include <platform/ui/TapGestureRecognizer.hpp>

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

namespace gallery_view {

class GalleryCollectionViewCell;

// Who shows the cards: a card that opens closes the other cards on screen.
class GalleryCollectionViewCellDelegate {
public:
    virtual ~GalleryCollectionViewCellDelegate() = default;
    [[nodiscard]] virtual std::vector<GalleryCollectionViewCell*> visibleCells() const = 0;
};

// Paints a picture filling its whole area.
class ThumbnailView : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    void setImage(QImage image);
    [[nodiscard]] const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

// The card of one project: the thumbnail over a band with the title, the tags and a more button. Swiping the
// face left or tapping more uncovers "Delete", "Duplicate", "Export" and "Project View" behind it; opening a
// card closes the others. Clicking the face reports `tapped`. Main thread.
class GalleryCollectionViewCell : public QWidget {
    Q_OBJECT

public:
    static constexpr int animationMilliseconds = 250;

    explicit GalleryCollectionViewCell(QWidget* parent = nullptr);

    // Shows the document and binds the four buttons to the actions with its id.
    void configure(const model::GalleryDocument& document, GalleryCollectionViewCellDelegate* delegate,
        const std::shared_ptr<ButtonAction>& deleteAction, const std::shared_ptr<ButtonAction>& duplicateAction,
        const std::shared_ptr<ButtonAction>& exportAction, const std::shared_ptr<ButtonAction>& viewAction);
    // Shows the encoded picture; nothing when it does not decode.
    void setThumbnailData(const QByteArray& data);
    // Closed at once, unbound, without document or delegate.
    void prepareForReuse();

    // 0 closed, -buttonWidth open, in between while dragged.
    [[nodiscard]] double offset() const { return offset_; }
    // Moves the face at once.
    void setOffset(double offset);
    // Moves the face over the animation time; a later move replaces one under way.
    void animateOffset(double target, std::function<void()> completion = {}, std::optional<double> springVelocity = {});
    // The more button's work.
    void toggleButtonView(std::function<void()> finished = {});
    void closeOtherCells();
    // The keyboard's selection ring.
    void setFrameHighlighted(bool highlighted);
    [[nodiscard]] bool isFrameHighlighted() const { return !selectionRing_->isHidden(); }

    [[nodiscard]] const std::optional<QUuid>& galleryDocumentId() const { return galleryDocumentId_; }
    [[nodiscard]] GalleryCollectionViewCellDelegate* delegate() const { return delegate_; }

    [[nodiscard]] ThumbnailView* thumbnailView() const { return thumbnailView_; }
    [[nodiscard]] QLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] QLabel* tagsLabel() const { return tagsLabel_; }
    [[nodiscard]] platform::ui::Button* moreButton() const { return moreButton_; }
    [[nodiscard]] platform::ui::Button* deleteButton() const { return deleteButton_; }
    [[nodiscard]] platform::ui::Button* duplicateButton() const { return duplicateButton_; }
    [[nodiscard]] platform::ui::Button* exportButton() const { return exportButton_; }
    [[nodiscard]] platform::ui::Button* viewButton() const { return viewButton_; }
    [[nodiscard]] QWidget* mainView() const { return mainView_; }
    [[nodiscard]] QWidget* buttonView() const { return buttonView_; }
    [[nodiscard]] platform::ui::PanGestureRecognizer* panGestureRecognizer() const { return pan_; }

signals:
    void tapped();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void handlePan(platform::ui::GestureState state);
    void layoutFace();
    void layoutButtons();
    void applyColors();

    platform::reactive::DisposeBag disposeBag_;
    ThumbnailView* thumbnailView_;
    QLabel* titleLabel_;
    QLabel* tagsLabel_;
    platform::ui::Button* moreButton_;
    platform::ui::Button* deleteButton_;
    platform::ui::Button* duplicateButton_;
    platform::ui::Button* exportButton_;
    platform::ui::Button* viewButton_;
    QWidget* buttonView_;
    QWidget* mainView_;
    QWidget* infoView_;
    QWidget* thumbnailBackgroundView_;
    QWidget* deleteBackgroundView_;
    QWidget* selectionRing_;
    std::vector<QWidget*> thumbnailLayerViews_;
    platform::ui::PanGestureRecognizer* pan_;
    platform::ui::TapGestureRecognizer* tap_;
    double offset_ = 0;
    bool applyingColors_ = false;
    std::optional<double> startOffset_;
    GalleryCollectionViewCellDelegate* delegate_ = nullptr;
    std::optional<QUuid> galleryDocumentId_;
};

} // namespace gallery_view
