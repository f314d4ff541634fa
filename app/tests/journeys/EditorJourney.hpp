#pragma once

// Steps of the journeys in the editor, each as a user takes it.
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdint>

#include <optional>

namespace composer_view {
class ComposerViewController;
}

namespace model {
struct ComposedElement;
struct Drawing;
}

namespace journeys {

class RunningJourneyApp;

// A straight drag across the drawing editor's canvas, its ends in fractions of the canvas view.
struct CanvasDrag {
    QPointF from;
    QPointF to;
};

// The row's own add button (simple style), "Open the Document Picker" and the file typed into its dialog; the
// new layer's row once it is there.
bool addFileOnRow(RunningJourneyApp& app, composer_view::ComposerViewController& editor, int row, const QString& file);

// The row's own add button, "Add a New Text Element", the words typed into the text editor, when given the text
// colour's button and the swatch of `color` in its chooser, then the text editor's Done; true once the text is a
// layer on that row.
bool addTextOnRow(RunningJourneyApp& app, composer_view::ComposerViewController& editor, int row, const QString& words,
    const std::optional<QColor>& color = std::nullopt);

// The row's own add button, "Create a New Animation", a brush stroke dragged across the drawing editor's canvas and,
// when given, the eraser picked from its tool button and dragged across the stroke (the cut then undone and redone
// from the keyboard), then Done; true once the drawing is a layer on that row. The eraser is expected to cut the
// stroke in two (see `cutInTwo`).
bool addDrawingOnRow(RunningJourneyApp& app, composer_view::ComposerViewController& editor, int row,
    const CanvasDrag& stroke, const std::optional<CanvasDrag>& eraser = std::nullopt);

// Whether a drawing of one stroke is cut in two across its middle: its filled area meets the columns at a quarter
// and at three quarters of the width of the elements' bounding box, each somewhere along the box's height, but not
// the column halfway. A drawing without its elements has them read from the application's store.
[[nodiscard]] ::testing::AssertionResult cutInTwo(const model::Drawing& drawing);

// Delete pressed in the editor, then Ctrl+Z: true once the selected layer was taken out and is back as it was, in
// the project and on the canvas. The layer shows `color` over `area` (fractions of the composition) on the canvas:
// it must go from there with Delete, and Ctrl+Z must give the canvas its pixels back.
bool deleteAndRestoreSelectedLayer(
    composer_view::ComposerViewController& editor, const QRectF& area, const QColor& color);

// A burst of `notches` wheel notches over the timeline that takes the playhead later (the canvas then shows another
// moment), then Ctrl+Z: true once that one Ctrl+Z has brought back the project as it was before the whole burst and
// the canvas's pixels with it.
bool undoWheelScroll(composer_view::ComposerViewController& editor, int notches);

// With the selected layer's duration panel open, as a new picture opens it, Ctrl+Z: true once the undo has taken the
// layer away and the panel with it.
bool undoLayerWithItsDurationPanel(composer_view::ComposerViewController& editor);

// With the selected layer's duration panel open, Space: true once playback has started and closed the panel, and
// Space again has stopped it.
bool playWithTheDurationPanelOpen(composer_view::ComposerViewController& editor);

// "Add the Camera" from the row's add menu on a machine without a camera: true once a notice titled as no failure
// has said so, been answered and gone, and nothing was added.
bool askForTheCameraWithoutOne(RunningJourneyApp& app, composer_view::ComposerViewController& editor, int row);

// The selected layer's duration panel, shown once a layer is added, stepped down with its "−" button to `seconds`;
// true once the layer lasts that long.
bool shortenSelectedLayer(composer_view::ComposerViewController& editor, int seconds);

// The wheel turned over the timeline, each notch a step of the playhead later; true once the playhead has moved.
bool movePlayheadLater(composer_view::ComposerViewController& editor, int notches);

// The wheel turned over the timeline a notch at a time until the playhead stands at `tick` or later.
bool movePlayheadPast(composer_view::ComposerViewController& editor, std::int64_t tick);

// Each element tool step first clicks a control of its panel and types the tools' keys (another tool's number,
// Ctrl+Z, its own number back): they must reach the tools screen, never the editor below, whose layers are the same
// after Done.

// The selected layer's chroma tool: keying on, its Sensitivity slider clicked and taken back with Ctrl+Z, then a
// click on the green of its picture at (x, y) (fractions of the picture), then Done; true once the layer is keyed in
// the editor's project.
bool keySelectedLayer(composer_view::ComposerViewController& editor, double x, double y);

// The selected layer's crop tool: its Reset button, then its frame's bottom right corner dragged left to `right` (a
// fraction of the picture), then Done; true once the layer is cropped in the editor's project.
bool cropSelectedLayerRight(composer_view::ComposerViewController& editor, double right);

// The selected layer's mask tool: its rectangle chosen among the subtools and dragged across `area` (fractions of the
// picture) to cut it out, then Done; true once the layer is masked in the editor's project.
bool maskRectangleOfSelectedLayer(composer_view::ComposerViewController& editor, const QRectF& area);

// The project's settings from the editor's toolbar, its media type (0 video, 1 still, 2 GIF) chosen, then closed;
// with a name, the open settings' screenshots first.
bool chooseCaptureType(composer_view::ComposerViewController& editor, int mediaType, const QString& screenshots = {});

// The capture button, then the preview's Save through the share sheet into `target`, then Done back to the
// editor; true once the file is saved and the editor is back.
bool exportFromEditor(composer_view::ComposerViewController& editor, const QString& target);

// The layer as the editor's project holds it now (the project is a value of each moment).
std::optional<model::ComposedElement> layerWithId(const composer_view::ComposerViewController& editor, const QUuid& id);

// The editor's Back to the gallery, then the project's card clicked: the editor of the project read back from the
// store; null when it does not open.
composer_view::ComposerViewController* reopenFromTheGallery(
    RunningJourneyApp& app, composer_view::ComposerViewController& editor);

} // namespace journeys
