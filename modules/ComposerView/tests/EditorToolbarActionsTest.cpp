#include "ComposerFixtures.hpp"

#include <ComposerView/EditorToolbarActions.hpp>

#include <ProjectSettings/CaptureDevice.hpp>

#include <gtest/gtest.h>

namespace {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using composer_view_model::ComposerStateMutation;
using model::CameraPosition;
using project_settings::CameraDevices;

std::optional<ComposerState> run(const ComposerStateAction& action, const model::CompositionDocument& document,
    ComposerStateMutation last = ComposerStateMutation::editorReady)
{
    return action.mutator(ComposerState { document, last, {}, {} });
}

std::shared_ptr<const project_settings::CaptureDevice> camera(const char* id, model::CaptureDevicePosition position)
{
    return std::make_shared<const project_settings::CaptureDevice>(QByteArray(id), QString::fromLatin1(id),
        model::CameraDevice::wideAngleCamera, position, std::vector { QSize(1920, 1080) });
}

TEST(EditorToolbarActionsTest, ResetViewOnlyWhenMoved)
{
    auto document = composer_view_test::emptyDocument();
    document.viewCenter = QPointF(10, -4);
    document.viewScale = 2.5;
    const auto reset = run(composer_view::resetViewAction(), document);
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->lastMutation, ComposerStateMutation::viewCenterScale);
    EXPECT_EQ(reset->document.viewCenter, QPointF(0, 0));
    EXPECT_EQ(reset->document.viewScale, 1);
    EXPECT_FALSE(run(composer_view::resetViewAction(), reset->document)) << "a second tap changes nothing";
}

TEST(EditorToolbarActionsTest, CaptureTypeWaitsForTheEditorAndChangesOnlyOnADifference)
{
    auto document = composer_view_test::emptyDocument();
    document.captureType = model::CaptureType::video;
    const struct {
        const char* name;
        model::CaptureType type;
        ComposerStateMutation last;
        bool changes;
    } cases[] = {
        { "before the editor is ready", model::CaptureType::image, ComposerStateMutation::stateInitialized, false },
        { "the same type", model::CaptureType::video, ComposerStateMutation::editorReady, false },
        { "image", model::CaptureType::image, ComposerStateMutation::editorReady, true },
        { "gif after a move", model::CaptureType::gif, ComposerStateMutation::composedElementMoved, true },
    };
    for (const auto& each : cases) {
        const auto next = run(composer_view::captureTypeAction(each.type), document, each.last);
        ASSERT_EQ(next.has_value(), each.changes) << each.name;
        if (next) {
            EXPECT_EQ(next->document.captureType, each.type) << each.name;
            EXPECT_EQ(next->lastMutation, ComposerStateMutation::captureTypeModified);
            EXPECT_FALSE(next->hasScratchState());
        }
    }
}

TEST(EditorToolbarActionsTest, CameraToggleGoesToTheOtherSideWhenThereIsACamera)
{
    auto document = composer_view_test::emptyDocument();
    document.cameraPosition = CameraPosition::front;
    const CameraDevices none;
    const CameraDevices both({ camera("front", model::CaptureDevicePosition::front),
                                 camera("back", model::CaptureDevicePosition::back) },
        std::nullopt);
    EXPECT_FALSE(run(composer_view::cameraToggleAction(none), document)) << "no camera: no change, no state";
    const auto toggled = run(composer_view::cameraToggleAction(both), document);
    ASSERT_TRUE(toggled);
    EXPECT_EQ(toggled->document.cameraPosition, CameraPosition::back);
    EXPECT_EQ(toggled->lastMutation, ComposerStateMutation::cameraPositionModified);
    const auto back = run(composer_view::cameraToggleAction(both), toggled->document);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->document.cameraPosition, CameraPosition::front);
}

} // namespace
