#include <ProjectSettingsView/ProjectSettingsStateActions.hpp>

#include "ProjectSettingsTestDocuments.hpp"

#include <ProjectSettings/ProjectSizes.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace project_settings_view;
using namespace project_settings_view::testing;
using namespace settings_screens_testing;
using app_settings::AspectRatioOption;
using app_settings::VideoCameraResolutionOption;
using composer_view_model::ComposerStateMutation;
using model::CameraDevice;
using model::CameraPosition;
using model::CompositionDocument;
using Type = ProjectSettingsChangeType;

const QRectF startCanvas(-10, -10, 20, 20);

ComposerState stateOf(CompositionDocument document)
{
    return ComposerState { std::move(document), ComposerStateMutation::stateInitialized, {}, {} };
}

std::optional<ComposerState> run(const ComposerStateAction& action, const CompositionDocument& document)
{
    return action.mutator ? action.mutator(stateOf(document)) : std::nullopt;
}

std::optional<Type> changeCase(const ComposerState& state)
{
    const auto* type = std::any_cast<Type>(&state.scratchState);
    return type ? std::optional(*type) : std::nullopt;
}

QRectF expectedCanvas(const CompositionDocument& document, const project_settings::CaptureDevice* camera,
    const CameraDevices& cameras)
{
    return project_settings::canvasRect(project_settings::CompositionDocumentSettings(document), camera, cameras);
}

// Every produced state is a project settings state carrying its case.
void expectProjectSettingsState(const ComposerState& state, Type type, const std::string& name)
{
    EXPECT_EQ(state.lastMutation, ComposerStateMutation::projectSettingsModified) << name;
    EXPECT_EQ(changeCase(state), type) << name;
    EXPECT_FALSE(state.toolState.has_value()) << name;
}

TEST(ProjectSettingsStateActions, TitleAndTagsStoreNoEmptyText)
{
    struct Case {
        const char* name;
        std::optional<QString> stored;
        std::optional<QString> typed;
        bool changes;
        std::optional<QString> result;
    };
    const std::vector<Case> cases {
        { "emptied", QString("Beach"), QString(""), true, std::nullopt },
        { "cleared", QString("Beach"), std::nullopt, true, std::nullopt },
        { "an empty text stored before", QString(""), QString(""), true, std::nullopt },
        { "nothing typed into nothing", std::nullopt, QString(""), false, std::nullopt },
        { "the same text", QString("Beach"), QString("Beach"), false, std::nullopt },
        { "a new text", QString("Beach"), QString("Dunes"), true, QString("Dunes") },
        { "a first text", std::nullopt, QString("Dunes"), true, QString("Dunes") },
    };
    for (const Case& c : cases) {
        for (const bool title : { true, false }) {
            CompositionDocument document = projectDocument();
            (title ? document.title : document.tags) = c.stored;
            const auto state = run(title ? titleStateAction(c.typed) : tagsStateAction(c.typed), document);
            const std::string name = std::string(c.name) + (title ? " (title)" : " (tags)");
            ASSERT_EQ(state.has_value(), c.changes) << name;
            if (state) {
                expectProjectSettingsState(*state, title ? Type::title : Type::tags, name);
                EXPECT_EQ(title ? state->document.title : state->document.tags, c.result) << name;
                EXPECT_EQ(state->document.composition.canvasFrame, startCanvas) << name;
            }
        }
    }
}

TEST(ProjectSettingsStateActions, LockChangesOnlyWhenItDiffers)
{
    EXPECT_FALSE(run(lockedStateAction(false), projectDocument()));
    const auto locked = run(lockedStateAction(true), projectDocument());
    ASSERT_TRUE(locked);
    EXPECT_TRUE(locked->document.isLocked);
    expectProjectSettingsState(*locked, Type::locked, "lock");
}

TEST(ProjectSettingsStateActions, GifSliderMapsFastestAtOneAndSlowestAtZero)
{
    const std::vector<std::pair<float, std::optional<model::GifFrameRate>>> cases {
        { 0.0F, model::GifFrameRate::cs100 },
        { 1.0F, model::GifFrameRate::cs4 },
        { 0.5F, model::GifFrameRate::cs16 },
        { 0.95F, model::GifFrameRate::cs4 },
        { 0.9F, model::GifFrameRate::cs5 },
        { -0.5F, model::GifFrameRate::cs100 },
        { 1.5F, std::nullopt },
        { std::numeric_limits<float>::quiet_NaN(), std::nullopt },
    };
    for (const auto& [value, rate] : cases) {
        const auto state = run(gifFrameRateStateAction(value), projectDocument());
        ASSERT_EQ(state.has_value(), rate.has_value()) << value;
        if (state) {
            EXPECT_EQ(state->document.gifFrameRate, *rate) << value;
            expectProjectSettingsState(*state, Type::gifFrameRate, "slider");
        }
    }
    const auto began = run(gifFrameRateBeganStateAction(), projectDocument());
    ASSERT_TRUE(began);
    EXPECT_EQ(began->document.gifFrameRate, model::GifFrameRate::cs8) << "the start of a drag changes nothing";
    expectProjectSettingsState(*began, Type::gifFrameRate, "began");
}

TEST(ProjectSettingsStateActions, SegmentsOutsideTheControlsChangeNothing)
{
    const auto cameras = frontAndBack();
    for (const auto& [name, action] : std::vector<std::pair<const char*, ComposerStateAction>> {
             { "position 2", cameraPositionStateAction(2, cameras) },
             { "position -1", cameraPositionStateAction(-1, cameras) },
             { "capture type 3", captureTypeStateAction(3, cameras) },
             { "orientation 2", orientationStateAction(2, cameras) },
             { "video format 4", videoFileFormatStateAction(4) },
             { "video format -1", videoFileFormatStateAction(-1) },
         }) {
        EXPECT_FALSE(run(action, projectDocument())) << name;
    }
}

TEST(ProjectSettingsStateActions, CameraPositionFindsACameraOnThatSide)
{
    struct Case {
        const char* name;
        CameraDevices cameras;
        CameraDevice storedType;
        CameraPosition storedSide;
        std::optional<model::VideoCameraResolution> storedResolution;
        int segment;
        bool changes;
        CameraDevice type;
        CameraPosition side;
        std::optional<model::VideoCameraResolution> resolution;
    };
    using model::VideoCameraResolution;
    const std::vector<Case> cases {
        { "to the front", frontAndBack(), CameraDevice::wideAngleCamera, CameraPosition::back, std::nullopt, 0, true,
            CameraDevice::wideAngleCamera, CameraPosition::front, std::nullopt },
        { "the side it is on", frontAndBack(), CameraDevice::wideAngleCamera, CameraPosition::back, std::nullopt, 1,
            false, {}, {}, {} },
        { "a kind absent on that side: the kind found", frontBackAndTelephoto(), CameraDevice::telephotoCamera,
            CameraPosition::back, std::nullopt, 0, true, CameraDevice::wideAngleCamera, CameraPosition::front,
            std::nullopt },
        { "a fixed 4K the front lacks: its best", frontAndBack(), CameraDevice::wideAngleCamera, CameraPosition::back,
            VideoCameraResolution::res4K, 0, true, CameraDevice::wideAngleCamera, CameraPosition::front,
            VideoCameraResolution::res1080p },
        { "a fixed resolution the camera has stays", frontAndBack(), CameraDevice::wideAngleCamera,
            CameraPosition::back, VideoCameraResolution::res720p, 0, true, CameraDevice::wideAngleCamera,
            CameraPosition::front, VideoCameraResolution::res720p },
        { "a camera with none of the resolutions", CameraDevices({ camera("Tiny", model::CaptureDevicePosition::front, { QSize(320, 240) }) }, std::nullopt),
            CameraDevice::wideAngleCamera, CameraPosition::back, VideoCameraResolution::res720p, 0, false, {}, {}, {} },
        { "no camera", CameraDevices(), CameraDevice::wideAngleCamera, CameraPosition::back, std::nullopt, 0, false,
            {}, {}, {} },
        { "a webcam counts as front", oneWebcam(), CameraDevice::wideAngleCamera, CameraPosition::front,
            std::nullopt, 0, false, {}, {}, {} },
    };
    for (const Case& c : cases) {
        CompositionDocument document = projectDocument();
        document.cameraDevice = c.storedType;
        document.cameraPosition = c.storedSide;
        document.videoCameraResolution = c.storedResolution;
        const auto state = run(cameraPositionStateAction(c.segment, c.cameras), document);
        ASSERT_EQ(state.has_value(), c.changes) << c.name;
        if (!state) {
            continue;
        }
        expectProjectSettingsState(*state, Type::cameraDevice, c.name);
        EXPECT_EQ(state->document.cameraDevice, c.type) << c.name;
        EXPECT_EQ(state->document.cameraPosition, c.side) << c.name;
        EXPECT_EQ(state->document.videoCameraResolution, c.resolution) << c.name;
        const auto device = c.cameras.captureDevice(c.type, c.side);
        EXPECT_EQ(state->document.composition.canvasFrame, expectedCanvas(state->document, device.get(), c.cameras))
            << c.name;
    }
}

TEST(ProjectSettingsStateActions, CaptureTypeNeedsNoCameraAndOrientationRefreshTheCanvas)
{
    for (const auto& cameras : { frontAndBack(), CameraDevices() }) {
        const auto image = run(captureTypeStateAction(1, cameras), projectDocument());
        ASSERT_TRUE(image);
        EXPECT_EQ(image->document.captureType, model::CaptureType::image);
        EXPECT_EQ(image->document.composition.canvasFrame, expectedCanvas(image->document, nullptr, cameras));
        expectProjectSettingsState(*image, Type::captureType, "capture type");
        EXPECT_FALSE(run(captureTypeStateAction(0, cameras), projectDocument())) << "video already";
    }
    const auto cameras = frontAndBack();
    const auto portrait = run(orientationStateAction(1, cameras), projectDocument());
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->document.orientation, model::Orientation::portrait);
    EXPECT_EQ(portrait->document.composition.canvasFrame, expectedCanvas(portrait->document, nullptr, cameras));
    EXPECT_GT(portrait->document.composition.canvasFrame.height(), portrait->document.composition.canvasFrame.width());
    expectProjectSettingsState(*portrait, Type::orientation, "orientation");
    EXPECT_FALSE(run(orientationStateAction(0, cameras), projectDocument()));
}

TEST(ProjectSettingsStateActions, VideoFormatSegmentStoresAFormatWhenTheDocumentHasNone)
{
    const auto mov = run(videoFileFormatStateAction(0), projectDocument());
    ASSERT_TRUE(mov);
    EXPECT_EQ(mov->document.videoFileFormat, model::VideoFileFormat::mov);
    EXPECT_EQ(mov->document.composition.canvasFrame, startCanvas);
    expectProjectSettingsState(*mov, Type::videoFileFormat, "segment");
    EXPECT_FALSE(run(videoFileFormatStateAction(0), mov->document));
    EXPECT_TRUE(run(videoFileFormatStateAction(1), mov->document));
}

TEST(ProjectSettingsStateActions, ChangePairs)
{
    const auto cameras = frontBackAndTelephoto();
    const auto telephoto = cameras.availableCaptureDevices()[2];
    const auto webcam = oneWebcam().availableCaptureDevices()[0];
    const auto labels = app_settings::outputResolutionLabels(project_settings::ProjectSettings(
        std::nullopt, CameraDevice::wideAngleCamera, CameraPosition::back, model::CaptureType::video,
        model::Orientation::landscape, model::OutputResolution::high, std::nullopt));
    const image_settings_view::ImageSettings jpeg { model::ImageFormat::jpeg, 0.7 };

    CompositionDocument withImageSettings = projectDocument();
    withImageSettings.imageFormat = model::ImageFormat::jpeg;
    withImageSettings.imageQuality = 0.7;
    CompositionDocument withFixedResolution = projectDocument();
    withFixedResolution.videoCameraResolution = model::VideoCameraResolution::res720p;

    struct Case {
        const char* name;
        CompositionDocument document;
        ProjectSettingsChange change;
        bool changes;
        bool refreshesCanvas;
        std::function<bool(const CompositionDocument&)> check;
    };
    const std::vector<Case> cases {
        { "automatic aspect ratio when there is none", projectDocument(), { Type::aspectRatio, AspectRatioOption::sameAsCamera },
            false, false, {} },
        { "an aspect ratio", projectDocument(), { Type::aspectRatio, AspectRatioOption::ar4x3 }, true, true,
            [](const CompositionDocument& d) { return d.aspectRatio == model::AspectRatio::ar4x3; } },
        { "back to automatic", [] { auto d = projectDocument(); d.aspectRatio = model::AspectRatio::ar1x1; return d; }(),
            { Type::aspectRatio, AspectRatioOption::sameAsCamera }, true, true,
            [](const CompositionDocument& d) { return !d.aspectRatio; } },
        { "the telephoto", projectDocument(), { Type::cameraDevice, telephoto }, true, true,
            [](const CompositionDocument& d) {
                return d.cameraDevice == CameraDevice::telephotoCamera && d.cameraPosition == CameraPosition::back;
            } },
        { "a webcam counts as front", projectDocument(), { Type::cameraDevice, webcam }, true, true,
            [](const CompositionDocument& d) { return d.cameraPosition == CameraPosition::front; } },
        { "no device", projectDocument(), { Type::cameraDevice, CameraDevices::DevicePointer() }, false, false, {} },
        { "equal image settings", withImageSettings, { Type::imageFileFormat, jpeg }, false, false, {} },
        { "image settings on a document without any", projectDocument(), { Type::imageFileFormat, jpeg }, true,
            false,
            [](const CompositionDocument& d) {
                return d.imageFormat == model::ImageFormat::jpeg && d.imageQuality == 0.7;
            } },
        { "another quality", withImageSettings,
            { Type::imageFileFormat, image_settings_view::ImageSettings { model::ImageFormat::jpeg, 0.8 } }, true,
            false, [](const CompositionDocument& d) { return d.imageQuality == 0.8; } },
        { "the same output resolution", projectDocument(), { Type::outputResolution, labels.labels[1] }, false, false,
            {} },
        { "another output resolution", projectDocument(), { Type::outputResolution, labels.labels[3] }, true, true,
            [](const CompositionDocument& d) { return d.outputResolution == model::OutputResolution::low; } },
        { "automatic camera resolution", withFixedResolution,
            { Type::videoCameraResolution, VideoCameraResolutionOption::sameAsOutputResolution }, true, true,
            [](const CompositionDocument& d) { return !d.videoCameraResolution; } },
        { "automatic camera resolution again", projectDocument(),
            { Type::videoCameraResolution, VideoCameraResolutionOption::sameAsOutputResolution }, false, false, {} },
        { "a camera resolution", projectDocument(), { Type::videoCameraResolution, VideoCameraResolutionOption::resVGA },
            true, true,
            [](const CompositionDocument& d) { return d.videoCameraResolution == model::VideoCameraResolution::resVGA; } },
        { "a video format", projectDocument(), { Type::videoFileFormat, model::VideoFileFormat::hevc }, true, false,
            [](const CompositionDocument& d) { return d.videoFileFormat == model::VideoFileFormat::hevc; } },
        { "a value of another setting", projectDocument(), { Type::aspectRatio, model::VideoFileFormat::mp4 }, false,
            false, {} },
    };
    for (const Case& c : cases) {
        const auto state = run(changeStateAction(c.change, cameras), c.document);
        ASSERT_EQ(state.has_value(), c.changes) << c.name;
        if (!state) {
            continue;
        }
        expectProjectSettingsState(*state, c.change.type, c.name);
        EXPECT_TRUE(c.check(state->document)) << c.name;
        const auto* camera = c.change.type == Type::cameraDevice
            ? std::get<CameraDevices::DevicePointer>(c.change.value).get()
            : nullptr;
        const QRectF canvas = c.refreshesCanvas ? expectedCanvas(state->document, camera, cameras) : startCanvas;
        EXPECT_EQ(state->document.composition.canvasFrame, canvas) << c.name;
    }
}

TEST(ProjectSettingsStateActions, PairsOfSettingsWithoutAListChangeNothing)
{
    const auto cameras = frontAndBack();
    for (const Type type : { Type::title, Type::tags, Type::locked, Type::gifFrameRate, Type::captureType,
             Type::orientation, Type::filename }) {
        for (const ProjectSettingsChangeValue& value :
            std::vector<ProjectSettingsChangeValue> { AspectRatioOption::ar1x1, model::VideoFileFormat::mp4,
                image_settings_view::ImageSettings { model::ImageFormat::png, 1.0 },
                cameras.availableCaptureDevices()[0] }) {
            EXPECT_FALSE(run(changeStateAction({ type, value }, cameras), projectDocument())) << index(type);
        }
    }
}

TEST(ProjectSettingsStateActions, ClosingDropsTheChangeCase)
{
    const auto titled = run(titleStateAction(QString("Dunes")), projectDocument());
    ASSERT_TRUE(titled);
    const auto closed = closingStateAction().mutator(*titled);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->document, titled->document);
    EXPECT_EQ(closed->lastMutation, ComposerStateMutation::projectSettingsModified);
    EXPECT_FALSE(closed->scratchState.has_value());
    EXPECT_FALSE(closed->toolState.has_value());
    EXPECT_FALSE(closingStateAction().mutator(*closed)) << "nothing left to clear";
}

} // namespace
