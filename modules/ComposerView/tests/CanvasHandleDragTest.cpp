// The selected layer's corners and ring on the editor's canvas, worked with the mouse or a pen alone.
#include "CanvasStage.hpp"
#include "EditorStage.hpp"

#include <AppearanceScreenshots.hpp>

#include <Worker/DocumentEdits.hpp>

#include <platform/testing/WindowActivation.hpp>

#include <QPointingDevice>
#include <QTabletEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using composer_view::ComposerTransformTool;
using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;
using composer_view_test::EditorStage;
using composer_view_test::GeneratedProject;
using composer_view_test::waitFor;
using rendering_model::SegmentedRenderingModel;

enum class Pointer { mouse, pen };

// Presses, moves through `path` and releases at its end, with the mouse or a pen, on the editor's canvas view.
class PointerDrag {
public:
    PointerDrag(QWidget* canvasView, Pointer pointer)
        : view_(canvasView)
        , pointer_(pointer)
    {
    }

    void operator()(const std::vector<QPointF>& path)
    {
        press(path.front());
        for (std::size_t i = 1; i < path.size(); ++i) {
            move(path[i]);
        }
        release(path.back());
    }

private:
    void press(QPointF at)
    {
        if (pointer_ == Pointer::mouse) {
            QTest::mousePress(window(), Qt::LeftButton, {}, inWindow(at));
        } else {
            tablet(QEvent::TabletPress, at, Qt::LeftButton);
        }
    }
    void move(QPointF at)
    {
        if (pointer_ == Pointer::mouse) {
            QTest::mouseMove(window(), inWindow(at));
        } else {
            tablet(QEvent::TabletMove, at, Qt::LeftButton);
        }
    }
    void release(QPointF at)
    {
        if (pointer_ == Pointer::mouse) {
            QTest::mouseRelease(window(), Qt::LeftButton, {}, inWindow(at));
        } else {
            tablet(QEvent::TabletRelease, at, Qt::NoButton);
        }
    }
    QWindow* window() const { return view_->window()->windowHandle(); }
    QPoint inWindow(QPointF at) const { return view_->mapTo(view_->window(), at.toPoint()); }
    void tablet(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        static const QPointingDevice pen(QStringLiteral("canvas pen"), 4243, QInputDevice::DeviceType::Stylus,
            QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position | QInputDevice::Capability::Pressure,
            1, 3);
        QTabletEvent event(
            type, &pen, at, view_->mapToGlobal(at), 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton, buttons);
        event.setTimestamp(time_ += 16);
        QApplication::sendEvent(view_, &event);
    }

    QWidget* view_;
    Pointer pointer_;
    quint64 time_ = 1000;
};

// Points from `from` to `to` in even steps.
std::vector<QPointF> straight(QPointF from, QPointF to, int steps = 8)
{
    std::vector<QPointF> path;
    for (int step = 0; step <= steps; ++step) {
        path.push_back(from + (to - from) * step / steps);
    }
    return path;
}

// Points along a circle about `centre` through `from`, turning by `angle` (clockwise on the screen when positive).
std::vector<QPointF> arc(QPointF centre, QPointF from, double angle, int steps = 12)
{
    std::vector<QPointF> path;
    const QPointF offset = from - centre;
    for (int step = 0; step <= steps; ++step) {
        const double a = angle * step / steps;
        path.push_back(centre
            + QPointF(offset.x() * std::cos(a) - offset.y() * std::sin(a),
                offset.x() * std::sin(a) + offset.y() * std::cos(a)));
    }
    return path;
}

const model::ComposedElement* pictureOf(const model::CompositionDocument& document)
{
    for (const auto& layer : document.composition.composedElements) {
        if (layer.element.isImageElement()) {
            return &layer;
        }
    }
    return nullptr;
}

// The generated project with its picture selected, its anchor moved by `anchorShift` from its centre.
model::CompositionDocument withPictureSelected(model::CompositionDocument document, QPointF anchorShift)
{
    for (auto& layer : document.composition.composedElements) {
        if (layer.element.isImageElement()) {
            const auto model = composer_view::segmentedModel(layer);
            layer.renderingModel
                = std::make_shared<const SegmentedRenderingModel>(model->withAnchor(model->anchor() + anchorShift));
            return worker::selectingComposedElement(document, layer.id);
        }
    }
    ADD_FAILURE() << "the generated project has a picture";
    return document;
}

// The application's own capability setting (the plain canvas by default) while it lives.
class PlainCanvasScope {
public:
    PlainCanvasScope() { app_settings::AppSettings::shared().setComposerCapability(model::ComposerCapability::basic); }
    ~PlainCanvasScope() { app_settings::AppSettings::shared().setComposerCapability(saved_); }
    PlainCanvasScope(const PlainCanvasScope&) = delete;
    PlainCanvasScope& operator=(const PlainCanvasScope&) = delete;

private:
    model::ComposerCapability saved_ = app_settings::AppSettings::shared().composerCapability();
};

// The mutations of the states published from `first` on, for a failure's message.
std::string mutationsSince(const std::vector<ComposerState>& states, std::size_t first)
{
    std::string names;
    for (std::size_t i = first; i < states.size(); ++i) {
        names += composer_view_model::description(states[i].lastMutation) + ' ';
    }
    return names;
}

struct Placement {
    QPointF location;
    double rotation = 0;
    QPointF scale;
};

Placement placementOf(const model::CompositionDocument& document)
{
    const model::ComposedElement& layer = *document.selectedComposedElement;
    const auto model = composer_view::segmentedModel(layer);
    const double t = static_cast<double>(document.playheadTick - layer.startTick);
    return { model->location(t), model->rotation(t), model->scale(t) };
}

TEST(CanvasHandleDragTest, CornersScaleRingsTurnAndTheBodyMovesWithTheMouseOrAPenOneUndoStepEach)
{
    platform::testing::FocusLock focus;
    const PlainCanvasScope plain;
    GeneratedProject project;
    // What a drag does, as its path from the selected picture's box (in canvas view points) and the placement it
    // expects from the one before it and the view's scale.
    struct Case {
        const char* name;
        Pointer pointer;
        QPointF anchorShift;
        std::function<std::vector<QPointF>(const composer_view::CompositionBox&)> path;
        std::function<void(const Placement& before, const Placement& after, double viewScale)> expect;
    };
    constexpr double factor = 1.5;
    constexpr double turn = std::numbers::pi / 3;
    // Dragged outwards from the anchor: the inner corner the handle stands for goes to `factor` times as far.
    const auto outwards = [](const composer_view::CompositionBox& box) {
        const QPointF anchor = box.viewAnchor;
        const QPointF inner = box.innerViewCorners[2];
        const QPointF handle = box.outerViewCorners[2];
        return straight(handle, anchor + (inner - anchor) * factor + (handle - inner));
    };
    const auto scaled = [](const Placement& before, const Placement& after, double) {
        EXPECT_NEAR(after.scale.x(), before.scale.x() * factor, 0.02 * factor);
        EXPECT_NEAR(after.scale.y(), before.scale.y() * factor, 0.02 * factor);
        EXPECT_NEAR(after.rotation, before.rotation, 1e-9) << "a scale, not a turn";
        EXPECT_NEAR(after.location.x(), before.location.x(), 1e-6) << "about the anchor";
        EXPECT_NEAR(after.location.y(), before.location.y(), 1e-6);
    };
    // Along the ring's middle, a sixth of a turn clockwise.
    const auto aroundTheRing = [](const composer_view::CompositionBox& box) {
        const double middle = (ComposerTransformTool::ringInnerRadius + ComposerTransformTool::ringOuterRadius) / 2;
        return arc(box.viewAnchor, box.viewAnchor + QPointF(0, middle), turn);
    };
    const auto turned = [](const Placement& before, const Placement& after, double) {
        EXPECT_NEAR(after.rotation, before.rotation + turn, 0.01);
        EXPECT_NEAR(after.scale.x(), before.scale.x(), 1e-9) << "a turn, not a scale";
        EXPECT_NEAR(after.location.x(), before.location.x(), 1e-6) << "about the anchor";
        EXPECT_NEAR(after.location.y(), before.location.y(), 1e-6);
    };
    const QPointF shift(40, 25);
    const auto acrossTheBody = [shift](const composer_view::CompositionBox& box) {
        return straight(box.viewCenter, box.viewCenter + shift);
    };
    const auto moved = [shift](const Placement& before, const Placement& after, double viewScale) {
        EXPECT_NEAR(after.location.x(), before.location.x() + shift.x() / viewScale, 0.5);
        EXPECT_NEAR(after.location.y(), before.location.y() + shift.y() / viewScale, 0.5);
        EXPECT_EQ(after.scale, before.scale);
    };
    const QPointF offCentre(12, 0);
    const Case cases[] = {
        { "mouse on a corner", Pointer::mouse, {}, outwards, scaled },
        { "mouse along the ring", Pointer::mouse, offCentre, aroundTheRing, turned },
        { "mouse on the body", Pointer::mouse, {}, acrossTheBody, moved },
        { "pen on a corner", Pointer::pen, {}, outwards, scaled },
        { "pen along the ring", Pointer::pen, offCentre, aroundTheRing, turned },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorStage stage(withPictureSelected(project.document, c.anchorShift));
        // Another test's window may take the activation; the save that follows must not fail into an alert, whose
        // modal loop would swallow the drag's release.
        composer_view_test::saveOutsideTheStore(*stage.editor);
        ASSERT_TRUE(platform::testing::showActive(stage.window));
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        auto& editor = *stage.editor;
        ASSERT_FALSE(editor.isAdvancedCanvas());
        // A press on the selected layer becomes a long press after half a second; a loaded run can take that long
        // between the press and the first move, and the long press then takes the gesture from the drag.
        editor.canvasViewController().longPressGestureRecognizer.setMinimumPressDuration(60 * 60 * 1000);
        const auto& viewModel = *editor.viewModel();
        const model::CompositionDocument start = viewModel.document();
        const model::ComposedElement& layer = *start.selectedComposedElement;
        const auto& manager = editor.canvasViewManager();
        const auto box = ComposerTransformTool::compositionBoxWithProvider(
            layer, manager, static_cast<double>(start.playheadTick - layer.startTick));
        ASSERT_TRUE(box);
        const std::int64_t undoBefore = viewModel.undoManager().currentIndex();

        const std::size_t statesBefore = stage.states.size();
        PointerDrag(editor.canvasViewController().view(), c.pointer)(c.path(*box));
        // The drag's end is looked for among the states published since its press: a loaded run can publish
        // another state (a pulse, say) after it within one turn of the event loop.
        ASSERT_TRUE(waitFor([&] {
            return !viewModel.state().hasScratchState()
                && std::any_of(stage.states.begin() + static_cast<std::ptrdiff_t>(statesBefore), stage.states.end(),
                    [](const ComposerState& state) {
                        return state.lastMutation == ComposerStateMutation::renderingModelEnded;
                    });
        })) << "states since the press: " << mutationsSince(stage.states, statesBefore);
        c.expect(placementOf(start), placementOf(viewModel.document()), manager.canvasToViewTransform().m11());
        EXPECT_EQ(viewModel.undoManager().currentIndex(), undoBefore + 1) << "one drag, one step";

        platform::testing::keyClickActive(editor.view(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([&] { return *pictureOf(viewModel.document()) == *pictureOf(start); }))
            << "one Ctrl+Z takes the whole drag back";
    }
}

// A plain canvas with the green layer selected, as the screenshots show it.
model::CompositionDocument greenLayerSelected(QPointF anchorShift)
{
    model::ComposedElement layer = composer_view_test::colouredLayer(Qt::green, {});
    const auto model = composer_view::segmentedModel(layer);
    layer.renderingModel
        = std::make_shared<const SegmentedRenderingModel>(model->withAnchor(model->anchor() + anchorShift));
    return composer_view_test::emptyDocument({ layer }, layer);
}

TEST(CanvasHandleDragScreenshots, CornersAndTheRingWithItsLabelInBothAppearances)
{
    platform::testing::FocusLock focus;
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        const QString look = appearance == platform::ui::Appearance::light ? "light" : "dark";
        {
            composer_view_test::CanvasStage stage(greenLayerSelected({}), false);
            ASSERT_TRUE(stage.exposed);
            stage.canvas->applyTraitCollection({ {}, {}, appearance });
            const QImage image = stage.grab();
            image.save(platform::testing::artifactPath(QStringLiteral("ComposerCanvas-corners-%1.png").arg(look)));
            const auto box = ComposerTransformTool::compositionBoxWithProvider(
                *stage.viewModel->document().selectedComposedElement, *stage.manager, 0);
            ASSERT_TRUE(box);
            // The corner handle's dot covers the green picture's corner.
            const QColor corner = image.pixelColor(box->outerViewCorners[0].toPoint());
            EXPECT_FALSE(corner.green() > 150 && corner.red() < 80) << look.toStdString();
        }
        {
            composer_view_test::CanvasStage stage(greenLayerSelected({ 30, 0 }), false);
            ASSERT_TRUE(stage.exposed);
            stage.canvas->applyTraitCollection({ {}, {}, appearance });
            const auto box = ComposerTransformTool::compositionBoxWithProvider(
                *stage.viewModel->document().selectedComposedElement, *stage.manager, 0);
            ASSERT_TRUE(box);
            const QImage ring = stage.grab();
            ring.save(platform::testing::artifactPath(QStringLiteral("ComposerCanvas-ring-%1.png").arg(look)));
            // Half way round a quarter turn, the label shows the turn so far.
            QWindow* window = stage.window.windowHandle();
            const auto path = arc(box->viewAnchor, box->viewAnchor + QPointF(96, 0), std::numbers::pi / 2, 8);
            QTest::mousePress(window, Qt::LeftButton, {}, path.front().toPoint());
            for (std::size_t i = 1; i <= 4; ++i) {
                QTest::mouseMove(window, path[i].toPoint());
            }
            ASSERT_TRUE(stage.waitFor([](const ComposerState& state) {
                const auto* tool = std::any_cast<composer_view::ToolState>(&state.scratchState);
                return tool != nullptr && tool->operation.is(composer_view::Operation::rotate);
            }));
            stage.grab().save(
                platform::testing::artifactPath(QStringLiteral("ComposerCanvas-ring-label-%1.png").arg(look)));
            QTest::mouseRelease(window, Qt::LeftButton, {}, path[4].toPoint());
            ASSERT_TRUE(stage.waitFor([](const ComposerState& state) { return !state.hasScratchState(); }));
        }
    }
}

} // namespace
