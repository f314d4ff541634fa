// What the editor does with a new state beside its views: the layers' resources and the canvas by the kind of
// change, and what the shared camera must do for a project.
#include "EditorStage.hpp"

#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/EditorCamera.hpp>
#include <ComposerView/TimelineViewController.hpp>

#include <AppSettings/AppSettings.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <ProjectSettings/CameraDevices.hpp>

#include <platform/media/CaptureSource.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <QWheelEvent>

namespace {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;
using composer_view_test::EditorStage;
using composer_view_test::GeneratedProject;
using composer_view_test::waitFor;
using Mutation = composer_view_model::ComposerStateMutation;

const model::ComposedElement& layerWhere(
    const model::CompositionDocument& document, bool (model::ComposableElementWrapper::*kind)() const)
{
    const auto& layers = document.composition.composedElements;
    const auto found = std::find_if(
        layers.begin(), layers.end(), [kind](const model::ComposedElement& layer) { return (layer.element.*kind)(); });
    if (found == layers.end()) {
        throw std::logic_error("the generated project has every kind of layer");
    }
    return *found;
}

// Whether anything of the layer is loaded, at low or full resolution.
bool isLoaded(const model::ComposedElement& layer)
{
    model::LoadableMap loadables;
    layer.worker->addLoadables(0, loadables);
    return !loadables.empty() && std::all_of(loadables.begin(), loadables.end(), [](const auto& entry) {
        return entry.second->loadStatus() != model::LoadStatus::notLoaded;
    });
}

bool isFullyLoaded(const model::ComposedElement& layer)
{
    model::LoadableMap loadables;
    layer.worker->addLoadables(0, loadables);
    return std::all_of(loadables.begin(), loadables.end(),
        [](const auto& entry) { return entry.second->loadStatus() == model::LoadStatus::fullResLoaded; });
}

// The project without its camera layer, so that only the editor draws the canvas.
model::CompositionDocument withoutCamera(model::CompositionDocument document)
{
    std::erase_if(document.composition.composedElements,
        [](const model::ComposedElement& layer) { return layer.element.isCameraElement(); });
    document.selectedComposedElement.reset();
    return document;
}

// Waits until a refresh has loaded what it loads and drawn its frame, and what that queued has run too (a video's
// new frame draws the canvas once more).
bool settled(const platform::async::Promise<void>& refresh)
{
    const auto done = std::make_shared<bool>(false);
    refresh.recover([](std::exception_ptr) {}).then([done] { *done = true; });
    if (!waitFor([&done] { return *done; })) {
        return false;
    }
    platform::async::MainQueue::drain();
    QApplication::processEvents();
    return true;
}

TEST(EditorRefreshTest, ResourcesAndCanvasFollowTheKindOfChange)
{
    GeneratedProject project;
    const model::CompositionDocument document = withoutCamera(project.document);
    // The picture layer moves out of the loaded window (150 ticks about the playhead) in every state below; the
    // PDF layer stays where it is.
    const model::ComposedElement picture = layerWhere(document, &model::ComposableElementWrapper::isImageElement);
    const model::ComposedElement page = layerWhere(document, &model::ComposableElementWrapper::isPDFElement);
    model::ComposedElement movedPicture = picture;
    movedPicture.startTick = 1000;
    enum class Selected { none, picture, page };
    using Style = model::ComposerUIStyle;
    const struct {
        const char* name;
        Style style;
        Mutation mutation;
        Selected selected;
        std::int64_t tick;
        bool canvasEnabled;
        bool pictureLoaded;
        bool pageLoaded;
        bool draws;
    } cases[] = {
        // The whole composition is scheduled again and the window prepared.
        { "undo", Style::advanced, Mutation::undo, Selected::none, 0, true, false, true, true },
        { "split", Style::advanced, Mutation::composedElementSplit, Selected::none, 0, true, false, true, true },
        { "delete", Style::advanced, Mutation::deleteSelectedElement, Selected::none, 0, true, false, true, true },
        { "edited", Style::advanced, Mutation::elementEdited, Selected::none, 0, true, false, true, true },
        // Moves and trims schedule only the selected layer again and scrub, in the advanced style. The canvas
        // manager draws their frame; the editor draws again only when the scrub loaded or dropped something.
        { "moved", Style::advanced, Mutation::composedElementMoved, Selected::picture, 0, true, false, true, true },
        { "trimmed", Style::advanced, Mutation::composedElementTrimmed, Selected::picture, 0, true, false, true,
            true },
        { "moved, another layer selected", Style::advanced, Mutation::composedElementMoved, Selected::page, 0, true,
            true, true, false },
        { "moved, nothing selected", Style::advanced, Mutation::composedElementMoved, Selected::none, 0, true, true,
            true, false },
        // The simple style schedules the whole composition for them.
        { "moved, simple", Style::simple, Mutation::composedElementMoved, Selected::none, 0, true, false, true,
            true },
        { "trimmed, simple", Style::simple, Mutation::composedElementTrimmed, Selected::none, 0, true, false, true,
            true },
        { "added", Style::advanced, Mutation::addAsset, Selected::picture, 0, true, false, true, true },
        { "added, nothing selected", Style::advanced, Mutation::addAsset, Selected::none, 0, true, true, true, false },
        // Only the window moves, to a playhead past the project's end.
        { "operation ended", Style::advanced, Mutation::composedElementOpEnded, Selected::none, 500, true, false,
            false, true },
        { "scrolled", Style::advanced, Mutation::timelineScrolled, Selected::none, 500, true, false, false, false },
        { "scrolling ended", Style::advanced, Mutation::timelineScrollingEnded, Selected::none, 500, true, false,
            false, true },
        { "playhead set", Style::advanced, Mutation::setPlayheadTick, Selected::none, 500, true, true, true, false },
        { "undo with the canvas disabled", Style::advanced, Mutation::undo, Selected::none, 500, false, true, true,
            false },
    };
    auto& settings = app_settings::AppSettings::shared();
    const Style savedStyle = settings.composerUIStyle();
    for (const Style style : { Style::advanced, Style::simple }) {
        settings.setComposerUIStyle(style);
        EditorStage stage(document);
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        auto& editor = *stage.editor;
        const metal_globals::RenderableMTKView& canvas = *editor.canvasViewController().metalView();
        for (const auto& each : cases) {
            if (each.style != style) {
                continue;
            }
            SCOPED_TRACE(each.name);
            // Back to the project as it opened, everything loaded about tick 0 and drawn.
            ASSERT_TRUE(settled(editor.refreshMemory({ document, Mutation::undo, {}, {} })));
            ASSERT_TRUE(isFullyLoaded(picture) && isFullyLoaded(page));
            const std::uint64_t drawn = canvas.rendererId();

            model::CompositionDocument changed = document;
            std::replace_if(
                changed.composition.composedElements.begin(), changed.composition.composedElements.end(),
                [&](const model::ComposedElement& layer) { return layer.id == picture.id; }, movedPicture);
            if (each.selected == Selected::picture) {
                changed.selectedComposedElement = movedPicture;
            } else if (each.selected == Selected::page) {
                changed.selectedComposedElement = page;
            }
            changed.playheadTick = each.tick;
            editor.canvasViewManager().setEnabled(each.canvasEnabled);
            ASSERT_TRUE(settled(editor.refreshMemory({ changed, each.mutation, {}, {} })));
            EXPECT_EQ(canvas.rendererId() != drawn, each.draws) << "whether the canvas draws";
            EXPECT_EQ(isLoaded(picture), each.pictureLoaded) << "the moved picture";
            EXPECT_EQ(isLoaded(page), each.pageLoaded) << "the page that stays";
            editor.canvasViewManager().setEnabled(true);
        }
    }
    settings.setComposerUIStyle(savedStyle);
}

// Where the project's video layers show on the canvas's framebuffer (the top one and the one inside the nested
// composition).
std::vector<QPoint> videoPixels(composer_view::ComposerViewController& editor)
{
    auto& canvas = editor.canvasViewController();
    const auto* metalView = canvas.metalView();
    const QTransform canvasToView = editor.canvasViewManager().canvasToViewTransform();
    const double scale = static_cast<double>(metalView->drawableSize().width()) / metalView->width();
    std::vector<QPoint> pixels;
    for (const auto& probe : stored_project::probes()) {
        if (!QString::fromLatin1(probe.layer).contains(QStringLiteral("video"))) {
            continue;
        }
        // Probes are frame pixels; the canvas's coordinates have their origin at its centre.
        const QPointF inCanvas
            = QPointF(probe.pixel) - QPointF(stored_project::canvasWidth / 2.0, stored_project::canvasHeight / 2.0);
        const QPointF inView = metalView->mapFrom(canvas.view(), canvasToView.map(inCanvas));
        pixels.push_back((inView * scale).toPoint());
    }
    return pixels;
}

bool videosShow(composer_view::ComposerViewController& editor, const QColor& colour)
{
    const QImage frame = editor.canvasViewController().metalView()->grabFramebuffer();
    const auto pixels = videoPixels(editor);
    return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [&](const QPoint& pixel) {
        return platform::testing::pixelMatches(frame, pixel.x(), pixel.y(), colour, 60);
    });
}

// The clip is red for 1.5 s, then blue: at tick 120 it shows blue. A wheel scroll moves the playhead away, to the
// clip's first frame or so far past its end that it is unloaded; its undo must show the clip at tick 120 again.
TEST(EditorRefreshTest, AfterUndoTheCanvasShowsEveryLayerAtThePlayhead)
{
    GeneratedProject project;
    model::CompositionDocument document = withoutCamera(project.document);
    document.playheadTick = 120;
    const struct {
        const char* name;
        int notches;
        std::int64_t scrolledTo;
    } cases[] = {
        { "back to the first frame, the clip kept loaded", 4, 0 },
        { "past the clip's end, the clip unloaded", -7, 400 },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EditorStage stage(document);
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        auto& editor = *stage.editor;
        ASSERT_TRUE(waitFor([&] { return videosShow(editor, Qt::blue); })) << "the project opens at tick 120";

        QWidget* strip = &editor.timelineViewController().scrollView();
        for (int notch = 0; notch < std::abs(each.notches); ++notch) {
            QWheelEvent wheel(QPointF(200, 20), strip->mapToGlobal(QPointF(200, 20)), QPoint(),
                QPoint(0, each.notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(strip, &wheel);
        }
        ASSERT_TRUE(waitFor([&] {
            const auto state = editor.viewModel()->state();
            return state.lastMutation == ComposerStateMutation::timelineScrollingEnded && !state.hasScratchState();
        }));
        ASSERT_EQ(editor.viewModel()->document().playheadTick, each.scrolledTo);
        if (each.scrolledTo == 0) {
            ASSERT_TRUE(waitFor([&] { return videosShow(editor, Qt::red); })) << "the first frame shows";
        }

        editor.sendUndoOperation(composer_view_model::UndoOperation::undo);
        ASSERT_TRUE(waitFor([&] { return editor.viewModel()->document().playheadTick == 120; }));
        EXPECT_TRUE(waitFor([&] { return videosShow(editor, Qt::blue); })) << "the clips' frames at tick 120";
    }
}

// A camera of its own over the synthetic source, configured on its back camera at the preset the generated
// project resolves to.
struct OwnCamera {
    project_settings::CameraDevices devices;
    std::unique_ptr<camera::Camera> camera;

    explicit OwnCamera(std::vector<platform::media::CaptureDeviceInfo> offered)
    {
        auto source = std::make_unique<platform::media::SyntheticCaptureSource>(std::move(offered), true);
        devices.discover(*source);
        camera = std::make_unique<camera::Camera>(std::move(source), devices);
    }
};

TEST(EditorRefreshTest, TheCameraIsBuiltAgainOnlyForAnotherDeviceOrPreset)
{
    GeneratedProject project;
    const model::CompositionDocument& document = project.document; // a camera layer, the back camera
    OwnCamera configured(platform::media::SyntheticCaptureSource::defaultDevices());
    camera::Camera& camera = *configured.camera;
    const auto plan = composer_view::editorCameraPlan(document, camera);
    ASSERT_TRUE(plan.device && plan.preset);
    camera.preferredVideoPreset = plan.preset;
    (void)camera.configureSession(plan.device);
    ASSERT_TRUE(camera.activeCaptureDevice());

    // The project's only camera layer inside its nested composition.
    model::CompositionDocument nested = withoutCamera(document);
    for (auto& layer : nested.composition.composedElements) {
        if (const auto* inner = layer.element.composition()) {
            model::Composition withCamera = *inner;
            withCamera.composedElements.push_back(layerWhere(document, &model::ComposableElementWrapper::isCameraElement));
            layer.element = model::ComposableElementWrapper(withCamera);
        }
    }
    const auto with = [&document](auto change) {
        model::CompositionDocument changed = document;
        change(changed);
        return changed;
    };
    const auto front = with([](auto& changed) { changed.cameraPosition = model::CameraPosition::front; });
    const auto vga = with([](auto& changed) { changed.videoCameraResolution = model::VideoCameraResolution::resVGA; });
    const auto noCameraLayer = withoutCamera(document);
    OwnCamera none({});
    OwnCamera fresh(platform::media::SyntheticCaptureSource::defaultDevices());
    using Position = model::CaptureDevicePosition;
    const struct {
        const char* name;
        const model::CompositionDocument& document;
        const camera::Camera& camera;
        bool hasCamera;
        bool isMirrored;
        std::optional<Position> device;
        bool needsConfiguration;
        std::optional<model::VideoPreset> preset;
    } cases[] = {
        { "the same camera at the same preset", document, camera, true, false, Position::back, false, std::nullopt },
        { "the front camera, mirrored", front, camera, true, true, Position::front, true, std::nullopt },
        { "a new preset on the same camera", vga, camera, true, false, Position::back, true,
            model::VideoPreset::vga640x480 },
        { "no session yet", document, *fresh.camera, true, false, Position::back, true, plan.preset },
        { "a camera layer in a nested composition", nested, camera, true, false, Position::back, false,
            std::nullopt },
        { "no camera on the machine: stopped, the toggle still shown", document, *none.camera, true, false,
            std::nullopt, false, std::nullopt },
        { "no camera layer", noCameraLayer, camera, false, false, std::nullopt, false, std::nullopt },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto made = composer_view::editorCameraPlan(each.document, each.camera);
        EXPECT_EQ(made.hasCamera, each.hasCamera);
        EXPECT_EQ(made.isMirrored, each.isMirrored);
        EXPECT_EQ(made.device ? std::optional(made.device->position()) : std::nullopt, each.device);
        EXPECT_EQ(made.needsConfiguration, each.needsConfiguration);
        EXPECT_EQ(made.preset, each.preset);
    }
}

} // namespace
