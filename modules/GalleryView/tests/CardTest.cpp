#include "GalleryFixture.hpp"

#include "GestureDriving.hpp"

#include <GalleryView/CardOffset.hpp>

#include <platform/ui/Fonts.hpp>

#include <QSignalSpy>

namespace {

using namespace gallery_view;
using namespace gallery_view::testing;

class CardTest : public GalleryFixture {
protected:
    void SetUp() override
    {
        GalleryFixture::SetUp();
        for (int index = 0; index < 3; ++index) {
            storeProject(QStringLiteral("Project %1").arg(index), QStringLiteral("tag%1").arg(index));
        }
        show();
    }

    GalleryCollectionViewCell* card(int index) const { return collection().cellForItem(index); }

    platform::ui::ManualAnimationClock clock;
};

TEST_F(CardTest, AMouseDragOpensTheCardAndDraggingBackClosesIt)
{
    GalleryCollectionViewCell* cell = card(0);
    ASSERT_NE(cell, nullptr);
    const QPoint middle = cell->mainView()->rect().center();
    platform::ui::testing::mouseDrag(cell->mainView(), middle, middle - QPoint(60, 0));
    clock.runUntilIdle();
    EXPECT_EQ(cell->offset(), -buttonWidth);
    EXPECT_EQ(cell->mainView()->x(), -88);
    EXPECT_TRUE(cell->viewButton()->isVisible());

    platform::ui::testing::mouseDrag(cell->mainView(), middle, middle + QPoint(60, 0));
    clock.runUntilIdle();
    EXPECT_EQ(cell->offset(), 0);
    EXPECT_EQ(cell->mainView()->x(), 0);
}

TEST_F(CardTest, AMostlyVerticalDragLeavesTheCardWhereItWas)
{
    GalleryCollectionViewCell* cell = card(0);
    const QPoint middle = cell->mainView()->rect().center();
    platform::ui::testing::mouseDrag(cell->mainView(), middle, middle + QPoint(-15, 60));
    clock.runUntilIdle();
    EXPECT_EQ(cell->offset(), 0);
}

TEST_F(CardTest, TheMoreButtonTogglesAndOpeningOneCardClosesTheOthers)
{
    GalleryCollectionViewCell* first = card(0);
    GalleryCollectionViewCell* second = card(1);
    const QSignalSpy opened(first, &GalleryCollectionViewCell::tapped);
    QTest::mouseClick(first->moreButton(), Qt::LeftButton);
    EXPECT_EQ(opened.count(), 0) << "the button's click does not open the project";
    // A second tap during the animation does nothing.
    EXPECT_FALSE(first->moreButton()->isEnabled());
    QTest::mouseClick(first->moreButton(), Qt::LeftButton);
    clock.runUntilIdle();
    EXPECT_EQ(first->offset(), -buttonWidth);
    EXPECT_TRUE(first->moreButton()->isEnabled());

    QTest::mouseClick(second->moreButton(), Qt::LeftButton);
    clock.runUntilIdle();
    EXPECT_EQ(second->offset(), -buttonWidth);
    EXPECT_EQ(first->offset(), 0);

    // Closing leaves the others alone; a partly dragged card closes.
    first->setOffset(-30);
    QTest::mouseClick(second->moreButton(), Qt::LeftButton);
    clock.runUntilIdle();
    EXPECT_EQ(second->offset(), 0);
    EXPECT_EQ(first->offset(), -30);
    QTest::mouseClick(first->moreButton(), Qt::LeftButton);
    clock.runUntilIdle();
    EXPECT_EQ(first->offset(), 0);
}

TEST_F(CardTest, ReleasingAtRestAnimatesNothingAndClosesNoOtherCard)
{
    GalleryCollectionViewCell* first = card(0);
    GalleryCollectionViewCell* second = card(1);
    second->setOffset(-buttonWidth);
    clock.runUntilIdle();
    ASSERT_EQ(platform::ui::Animator::runningCount(), 0);
    // Dragged to the right from closed: released exactly at 0.
    const QPoint middle = first->mainView()->rect().center();
    platform::ui::testing::mouseDrag(first->mainView(), middle, middle + QPoint(60, 0));
    EXPECT_EQ(first->offset(), 0);
    EXPECT_EQ(platform::ui::Animator::runningCount(), 0);
    EXPECT_EQ(second->offset(), -buttonWidth);
}

TEST_F(CardTest, AReusedCardComesBackClosedWithoutDocumentDelegateOrBindings)
{
    GalleryCollectionViewCell* cell = card(0);
    cell->setOffset(-buttonWidth);
    ASSERT_TRUE(ButtonAction::isBound(*cell->deleteButton()));
    cell->prepareForReuse();
    EXPECT_EQ(cell->offset(), 0);
    EXPECT_EQ(cell->mainView()->x(), 0);
    EXPECT_FALSE(cell->galleryDocumentId());
    EXPECT_EQ(cell->delegate(), nullptr);
    for (QPushButton* button : { static_cast<QPushButton*>(cell->deleteButton()), static_cast<QPushButton*>(cell->duplicateButton()),
             static_cast<QPushButton*>(cell->exportButton()), static_cast<QPushButton*>(cell->viewButton()) }) {
        EXPECT_FALSE(ButtonAction::isBound(*button));
    }
}

TEST_F(CardTest, ATutorialCardHasNoMoreButtonAndNoSwipeAndAMissingPictureShowsTheStandIn)
{
    GalleryCollectionViewCell* cell = card(0);
    model::GalleryDocument tutorial(QUuid::createUuid(), true, {}, QStringLiteral("a b"), std::nullopt, QStringLiteral("T"));
    cell->configure(tutorial, &collection(), collection().deleteAction, collection().duplicateAction,
        collection().exportAction, collection().viewAction);
    EXPECT_TRUE(cell->moreButton()->isHidden());
    EXPECT_FALSE(cell->panGestureRecognizer()->isEnabled());
    EXPECT_FALSE(cell->thumbnailView()->image().isNull());
    EXPECT_EQ(cell->tagsLabel()->text(), "a b");
    const QPoint middle = cell->mainView()->rect().center();
    platform::ui::testing::mouseDrag(cell->mainView(), middle, middle - QPoint(80, 0));
    clock.runUntilIdle();
    EXPECT_EQ(cell->offset(), 0);
}

TEST_F(CardTest, TheFourButtonsStandAtTheRightEdgeInOrderAndAtLeast88Wide)
{
    GalleryCollectionViewCell* cell = card(0);
    int top = 0;
    for (QPushButton* button : { static_cast<QPushButton*>(cell->deleteButton()), static_cast<QPushButton*>(cell->duplicateButton()),
             static_cast<QPushButton*>(cell->exportButton()), static_cast<QPushButton*>(cell->viewButton()) }) {
        EXPECT_GE(button->width(), 88);
        EXPECT_EQ(button->geometry().right(), cell->width() - 1);
        EXPECT_EQ(button->y(), top);
        EXPECT_EQ(button->font(), platform::ui::systemFont(13));
        top += button->height();
    }
    EXPECT_EQ(top, cell->height());
    EXPECT_EQ(cell->deleteButton()->text(), "Delete");
    EXPECT_EQ(cell->duplicateButton()->text(), "Duplicate");
    EXPECT_EQ(cell->exportButton()->text(), "Export");
    EXPECT_EQ(cell->viewButton()->text(), "Project View");
    EXPECT_EQ(cell->moreButton()->width(), 44);
    EXPECT_EQ(cell->titleLabel()->font(), platform::ui::systemFont(18));
    EXPECT_EQ(cell->tagsLabel()->font(), platform::ui::systemFont(13));
}

} // namespace
