#include "EditorCanvas.hpp"

#include "Journey.hpp"

#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ComposerLowerToolViewController.hpp>
#include <ComposerView/ComposerViewController.hpp>
#include <ComposerView/TimelineStripView.hpp>
#include <ComposerView/TimelineViewController.hpp>
#include <ComposerViewModel/ComposerViewModel.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <TimeLabelView/TimeLabelView.hpp>

#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace journeys {

namespace {

bool atRest()
{
    return platform::ui::Animator::runningCount() == 0;
}

} // namespace

QImage compositionOnCanvas(const composer_view::ComposerViewController& editor)
{
    composer_view::CanvasViewController& canvas = editor.canvasViewController();
    metal_globals::RenderableMTKView* view = canvas.metalView();
    if (view == nullptr || !view->isVisible() || view->width() <= 0) {
        return {};
    }
    const QImage frame = view->grabFramebuffer();
    // The canvas manager places the composition in the canvas controller's view; the GPU view lies inside it.
    const QRectF inCanvasView = editor.canvasViewManager().canvasToViewTransform().mapRect(
        editor.viewModel()->document().composition.canvasFrame);
    QWidget* window = view->window();
    const QPoint origin = view->mapFrom(window, canvas.view()->mapTo(window, QPoint()));
    const double scale = static_cast<double>(frame.width()) / view->width();
    const QRectF inView = inCanvasView.translated(origin);
    const QRect pixels
        = QRectF(inView.x() * scale, inView.y() * scale, inView.width() * scale, inView.height() * scale).toRect()
        & frame.rect();
    return pixels.isEmpty() ? QImage() : frame.copy(pixels);
}

std::vector<std::optional<PlayedFrame>> playAndWatchCanvas(
    composer_view::ComposerViewController& editor, const std::vector<TickWindow>& windows, bool& ended)
{
    std::vector<std::optional<PlayedFrame>> seen(windows.size());
    ended = false;
    platform::ui::Button* play = editor.lowerToolViewController().playButton();
    if (!waitFor([&] { return play->isVisible() && play->isEnabled() && atRest(); })) {
        ADD_FAILURE() << "the editor shows no play button";
        return seen;
    }
    QTest::mouseClick(play, Qt::LeftButton);
    if (!waitFor([&] { return editor.isPlaying(); })) {
        ADD_FAILURE() << "the play button does not start the editor's playback";
        return seen;
    }
    std::optional<double> lastTick;
    ended = waitFor(
        [&] {
            if (!editor.isPlaying()) {
                return atRest();
            }
            const std::optional<double> tick = editor.playTick();
            if (!tick || tick == lastTick) {
                return false;
            }
            lastTick = tick;
            for (std::size_t index = 0; index < windows.size(); ++index) {
                if (!seen[index] && *tick >= windows[index].from && *tick <= windows[index].to) {
                    QImage picture = compositionOnCanvas(editor);
                    if (!picture.isNull()) {
                        seen[index] = PlayedFrame { *tick, std::move(picture) };
                    }
                }
            }
            return false;
        },
        5min);
    return seen;
}

bool movePlayheadToStart(composer_view::ComposerViewController& editor)
{
    QWidget* strip = &editor.timelineViewController().scrollView();
    const QPointF at(strip->width() / 2.0, strip->height() / 2.0);
    const auto playhead = [&editor] { return editor.viewModel()->document().playheadTick; };
    while (playhead() > 0) {
        const std::int64_t before = playhead();
        QWheelEvent wheel(at, strip->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip, &wheel);
        if (!waitFor([&] { return playhead() < before && atRest(); })) {
            ADD_FAILURE() << "the wheel turned back over the timeline leaves the playhead at tick " << playhead();
            return false;
        }
    }
    return true;
}

} // namespace journeys
