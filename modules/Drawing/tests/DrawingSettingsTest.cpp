// The animation settings' values, texts, file name and mutations.
#include "DocumentFixtures.hpp"

#include <Drawing/DrawingSettingsTableViewController.hpp>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;

TEST(DrawingSettingsTest, ValuesTruncateAndTextsUseTheSingularForOne)
{
    EXPECT_EQ(settingsValue(2.99F), 2);
    EXPECT_EQ(settingsValue(29.6F), 29);
    EXPECT_EQ(settingsValue(1.0F), 1);
    const QString singular = QStringLiteral(" frame per second");
    const QString plural = QStringLiteral(" frames per second");
    EXPECT_EQ(settingsValueText(1, singular, plural), QStringLiteral("<b>1</b> frame per second"));
    EXPECT_EQ(settingsValueText(30, singular, plural), QStringLiteral("<b>30</b> frames per second"));
    EXPECT_EQ(settingsValueText(0, singular, plural), QStringLiteral("<b>0</b> frames per second"));
    EXPECT_EQ(animatedSVGFileName(QDateTime(QDate(2024, 1, 31), QTime(14, 25, 1))), QStringLiteral("20240131T142501.svg"));
}

TEST(DrawingSettingsTest, EachChangeMarksTheModelUntilTheSheetCloses)
{
    DrawingModel model { documentWith({}), {}, std::nullopt };
    EXPECT_FALSE(settingsClosingMutation()(model)) << "nothing to close off";
    const struct {
        DrawingReducer reducer;
        DrawingSettingsChangeType change;
    } cases[] = {
        { frameRateMutation(30.0F), DrawingSettingsChangeType::framesPerSecond },
        { ghostBeforeMutation(2.5F), DrawingSettingsChangeType::ghostFrames },
        { ghostAfterMutation(1.0F), DrawingSettingsChangeType::ghostFrames },
    };
    for (const auto& c : cases) {
        auto next = c.reducer(model);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->action, DrawingAction::drawingSettingsModified);
        const auto* change = std::any_cast<DrawingSettingsChangeType>(&next->model.scratchState);
        ASSERT_TRUE(change);
        EXPECT_EQ(*change, c.change);
        model = next->model;
    }
    EXPECT_EQ(model.document.drawingSequence.framesPerSecond, 30);
    EXPECT_EQ(model.document.ghostBefore, 2);
    EXPECT_EQ(model.document.ghostAfter, 1);
    const auto closed = settingsClosingMutation()(model);
    ASSERT_TRUE(closed);
    EXPECT_FALSE(closed->model.hasScratch());
    EXPECT_EQ(closed->model.document, model.document);
}

} // namespace
