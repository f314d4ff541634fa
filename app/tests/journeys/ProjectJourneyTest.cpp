// A project made from files, a text, a drawing and a nested project, keyed, cropped and masked, exported every way
// from the editor and the project view and held against the project drawn offscreen, then carried through a package
// into a second project that exports the same pictures and plays them in the editor; on the way the element tools'
// keys, the duration panel and the missing camera's notice, and every alert in English.
#include "AppTestSupport.hpp"
#include "EditorCanvas.hpp"
#include "EditorJourney.hpp"
#include "Journey.hpp"
#include "JourneyFrames.hpp"
#include "JourneyMedia.hpp"
#include "JourneyOutputs.hpp"
#include "JourneyPictures.hpp"

#include <AppFeature/MainNavigationController.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/ComposerViewController.hpp>
#include <GalleryView/GalleryCollectionViewCell.hpp>
#include <GalleryView/GalleryCollectionViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <ProjectView/ProjectToolbarViewController.hpp>
#include <ProjectView/ProjectViewController.hpp>
#include <Record/PreviewVideoManager.hpp>
#include <Record/PreviewVideoToolbarViewController.hpp>
#include <Record/RecordVideoManager.hpp>

#include <PreviewToolbarButton.hpp>

#include <Common/Constants.hpp>

#include <MediaTestClips.hpp>

#include <Model/Drawing.hpp>
#include <Model/DrawingSequence.hpp>

#include <platform/media/AssetProbe.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/ShareSheet.hpp>

#include <QAbstractButton>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QPainter>
#include <QRectF>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace journeys;

// Outputs against the project drawn offscreen: H.264 and GIF palettes smear and dither edges; a still is lossless.
constexpr FrameTolerance movieTolerance { 8, 20 };
constexpr FrameTolerance gifTolerance { 6, 25 };
constexpr FrameTolerance stillTolerance { 3, 10 };
// Flat areas of known colours through the H.264 encoder.
constexpr double colorTolerance = 8;
// The editor's canvas, drawn at its own size and scaled to the movie's, against the movie's frame.
constexpr FrameTolerance canvasTolerance { 10, 30 };

// The text's colour: the palette's pastel of its first hue, a pale pink far from every full hue of the backdrop's
// band and from the other layers' colours.
const QColor pinkText = QColor::fromHsvF(0.0F, 0.3F, 1.0F);

// The drawing: one brush stroke across the upper part of its canvas, then the eraser dragged down through the
// stroke's middle (fractions of the drawing editor's canvas view).
const CanvasDrag drawnStroke { { 0.2, 0.2 }, { 0.8, 0.25 } };
const CanvasDrag eraserAcrossStroke { { 0.5, 0.1 }, { 0.5, 0.35 } };

// The canvas's lower right corner, cut out of the backdrop with the mask tool (fractions of the picture, which fills
// the canvas), and where the crop tool puts the clip's right edge, through its subject.
const QRectF maskedCorner(0.72, 0.7, 0.22, 0.24);
constexpr double cropRight = 0.55;

double seconds(std::int64_t ticks)
{
    return static_cast<double>(ticks) / common::Constants::ticksPerSecond;
}

// The part of the timeline a layer takes, in seconds.
struct Span {
    double start = 0;
    double end = 0;
    [[nodiscard]] bool contains(double at) const { return at >= start && at < end; }
};

// What the project shows over time and where, read from its layers: the backdrop with a corner cut out, the keyed
// clip cropped through its subject, a text, a drawing after the clip and a nested project after the text.
struct ProjectPictures {
    QColor textColor;
    Span backdrop;
    Span clip;
    Span text;
    Span drawing;
    Span nested;
    double length = 0;

    static ProjectPictures of(const model::CompositionDocument& document)
    {
        ProjectPictures project;
        for (const model::ComposedElement& layer : document.composition.composedElements) {
            const Span span { seconds(layer.startTick), seconds(layer.endTick()) };
            const model::ComposableElementWrapper& element = layer.element;
            if (element.isImageElement()) {
                project.backdrop = span;
            } else if (element.isVideoElement()) {
                project.clip = span;
            } else if (element.isTextElement()) {
                project.text = span;
                project.textColor = element.textElement()->textColor;
            } else if (element.isDrawingSequence()) {
                project.drawing = span;
            } else if (element.isComposition()) {
                project.nested = span;
            }
            project.length = std::max(project.length, span.end);
        }
        return project;
    }

    // Every stretch between a layer's start or end and the next that lasts long enough for a GIF frame: each
    // combination of layers the project shows.
    [[nodiscard]] std::vector<Span> stretches() const
    {
        std::vector<double> edges { 0, length };
        for (const Span& span : { backdrop, clip, text, drawing, nested }) {
            edges.push_back(span.start);
            edges.push_back(span.end);
        }
        std::sort(edges.begin(), edges.end());
        std::vector<Span> between;
        for (std::size_t index = 1; index < edges.size(); ++index) {
            if (edges[index] - edges[index - 1] >= 0.4) {
                between.push_back({ edges[index - 1], edges[index] });
            }
        }
        return between;
    }

    // The middle of each stretch.
    [[nodiscard]] std::vector<double> moments() const
    {
        std::vector<double> middles;
        for (const Span& stretch : stretches()) {
            middles.push_back((stretch.start + stretch.end) / 2);
        }
        return middles;
    }

    // How many layers show at `at`.
    [[nodiscard]] int layersAt(double at) const
    {
        const std::vector<Span> spans { backdrop, clip, text, drawing, nested };
        return static_cast<int>(
            std::count_if(spans.begin(), spans.end(), [at](const Span& span) { return span.contains(at); }));
    }
};

// Pixels within `distance` of a colour in an area given in fractions of the picture.
int pixelsNear(const QImage& picture, const QRectF& fractions, const QColor& color, double distance)
{
    const QRect area = partOf(picture, fractions);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += deltaE(picture.pixelColor(x, y), color) < distance ? 1 : 0;
        }
    }
    return count;
}

// For each column, its pixels of neither the backdrop, nor the text, nor the black of nothing (once the backdrop has
// ended) in the band above the subject, where the stroke was drawn.
std::vector<int> drawnPixelsPerColumn(const QImage& picture, const QColor& textColor)
{
    std::vector<int> columns(static_cast<std::size_t>(picture.width()), 0);
    for (int y = picture.height() / 20; y < picture.height() * 8 / 25; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            columns[static_cast<std::size_t>(x)] += deltaE(pixel, BandedBackdropPicture::color) > 30
                    && deltaE(pixel, textColor) > 15 && deltaE(pixel, Qt::black) > 30
                ? 1
                : 0;
        }
    }
    return columns;
}

int drawnPixels(const QImage& picture, const QColor& textColor)
{
    const std::vector<int> columns = drawnPixelsPerColumn(picture, textColor);
    return std::accumulate(columns.begin(), columns.end(), 0);
}

// The stroke shown cut where the eraser crossed it: between the first and the last column that show the drawing,
// the columns a quarter and three quarters of the way show it, the one halfway does not. A column shows it with a
// few drawn pixels, more than a codec's stray ones.
::testing::AssertionResult strokeShownCutInTwo(const QImage& picture, const QColor& textColor)
{
    const std::vector<int> columns = drawnPixelsPerColumn(picture, textColor);
    const auto shows = [](int drawn) { return drawn >= 3; };
    const auto first = std::find_if(columns.begin(), columns.end(), shows);
    const auto last = std::find_if(columns.rbegin(), columns.rend(), shows);
    if (first == columns.end()) {
        return ::testing::AssertionFailure() << "no column shows the drawing";
    }
    const auto from = static_cast<double>(first - columns.begin());
    const auto to = static_cast<double>(columns.rend() - last - 1);
    const auto showsAt = [&](double fraction) {
        return shows(columns[static_cast<std::size_t>(std::lround(from + (to - from) * fraction))]);
    };
    const bool quarter = showsAt(0.25);
    const bool half = showsAt(0.5);
    const bool threeQuarters = showsAt(0.75);
    const auto yesNo = [](bool value) { return value ? "yes" : "no"; };
    return (quarter && !half && threeQuarters ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
        << "between the drawing's columns " << from << " and " << to
        << " the column a quarter of the way shows it: " << yesNo(quarter) << ", halfway: " << yesNo(half)
        << ", three quarters: " << yesNo(threeQuarters);
}

// The nested project's square on the canvas: its composition fitted into the canvas's height and centred.
QRectF nestedSquare(QSize canvas)
{
    const double scale = canvas.height() / NestedProjectDocument::canvas.height();
    const double left = (canvas.width() - NestedProjectDocument::canvas.width() * scale) / 2;
    const QRectF square = NestedProjectDocument::square;
    return { (left + square.x() * scale) / canvas.width(), square.y() * scale / canvas.height(),
        square.width() * scale / canvas.width(), square.height() * scale / canvas.height() };
}

// How much of the width the subject's red spans along a row through its lower part.
double subjectWidth(const QImage& picture)
{
    const int y = picture.height() * 62 / 100;
    int red = 0;
    for (int x = 0; x < picture.width(); ++x) {
        red += deltaE(picture.pixelColor(x, y), GreenScreenClip::subject) < 40 ? 1 : 0;
    }
    return static_cast<double>(red) / picture.width();
}

// Each layer a picture of the project at `at` seconds must show, where it is, and only then.
void expectLayersShown(const QImage& picture, double at, const ProjectPictures& project, const std::string& name)
{
    const std::string where = name + " at " + std::to_string(at) + " s";
    ASSERT_FALSE(picture.isNull()) << where;
    const int drawn = drawnPixels(picture, project.textColor);
    EXPECT_EQ(drawn > 30, project.drawing.contains(at)) << where << ": the drawing, " << drawn << " pixels";
    if (project.drawing.contains(at)) {
        EXPECT_TRUE(strokeShownCutInTwo(picture, project.textColor)) << where << ": the eraser's cut";
    }
    const QRectF square = nestedSquare(picture.size()).adjusted(0.01, 0.01, -0.01, -0.01);
    const double squareShare = pixelsNear(picture, square, NestedProjectDocument::color, 15)
        / (square.width() * picture.width() * square.height() * picture.height());
    EXPECT_EQ(squareShare > 0.8, project.nested.contains(at))
        << where << ": the nested project's square, " << squareShare * 100 << " %";
    if (!project.backdrop.contains(at)) {
        return;
    }
    // Over the backdrop, as the text's black is the black of nothing.
    const int text = pixelsNear(picture, QRectF(0, 0.4, 1, 0.2), project.textColor, 15);
    EXPECT_EQ(text > 20, project.text.contains(at)) << where << ": the text, " << text << " pixels";
    // The backdrop, through the keyed green while the clip lasts, with its corner cut out to nothing.
    const QColor screen = meanColor(picture, screenArea(picture.size()));
    EXPECT_LT(deltaE(screen, BandedBackdropPicture::color), colorTolerance)
        << where << ": the backdrop, " << screen.name().toStdString();
    const QColor corner = meanColor(picture, partOf(picture, maskedCorner.adjusted(0.02, 0.02, -0.02, -0.02)));
    EXPECT_LT(deltaE(corner, Qt::black), colorTolerance)
        << where << ": the backdrop's masked corner, " << corner.name().toStdString();
    // The clip's subject, cut at the crop's edge (the kept part is drawn about the layer's centre), then gone.
    const double subject = project.clip.contains(at) ? cropRight - GreenScreenClip::subjectLeft : 0;
    EXPECT_NEAR(subjectWidth(picture), subject, 0.015) << where << ": the subject up to the crop's edge";
}

// The tick an export drew a frame of its movie at: frames fall on whole steps of the frame rate.
double tickOf(const MovieFrame& frame)
{
    return std::round(frame.seconds * common::Constants::ticksPerSecond * 1000) / 1000;
}

// The project's movie: its length, the clip's sound while it lasts and silence after, and at each moment the
// layers shown then and the picture the project draws offscreen at that frame's tick.
void expectProjectMovie(
    const QString& movie, const ProjectPictures& project, OffscreenProject& offscreen, const QString& name)
{
    const std::string where = name.toStdString();
    const platform::media::AssetProperties properties = platform::media::probeAsset(movie.toStdString());
    ASSERT_TRUE(properties.playable) << where;
    ASSERT_TRUE(properties.hasVideo) << where;
    EXPECT_NEAR(properties.duration, project.length, 0.2) << where << ": as long as its layers";
    ASSERT_FALSE(properties.audioTracks.empty()) << where << ": the clip's sound is in the movie";
    for (const double at : project.moments()) {
        const auto frame = movieFrame(movie.toStdString(), at);
        ASSERT_TRUE(frame) << where << " at " << at << " s";
        expectLayersShown(frame->picture, at, project, where);
        EXPECT_TRUE(picturesAlike(frame->picture, offscreen.at(tickOf(*frame), frame->picture.size()), movieTolerance,
            name + QStringLiteral("-%1").arg(at)));
    }
    EXPECT_GT(media_test::rootMeanSquare(movie.toStdString(), 0.1, project.clip.end - 0.1), 0.1)
        << where << ": the clip's tone";
    EXPECT_LT(media_test::rootMeanSquare(movie.toStdString(), project.clip.end + 0.2, project.length - 0.1), 0.01)
        << where << ": silence after the clip";
}

// The imported project's movie shows what the original's showed, picture for picture.
void expectSameMovie(const QString& movie, const QString& original, const ProjectPictures& project)
{
    const platform::media::AssetProperties properties = platform::media::probeAsset(movie.toStdString());
    ASSERT_TRUE(properties.playable && properties.hasVideo);
    EXPECT_NEAR(properties.duration, project.length, 0.2) << "the imported project's movie is as long";
    for (const double at : project.moments()) {
        const auto frame = movieFrame(movie.toStdString(), at);
        const auto originalFrame = movieFrame(original.toStdString(), at);
        ASSERT_TRUE(frame && originalFrame) << at << " s";
        expectLayersShown(frame->picture, at, project, "the imported project's movie");
        EXPECT_TRUE(picturesAlike(frame->picture, originalFrame->picture, movieTolerance,
            QStringLiteral("imported-against-original-%1").arg(at)));
    }
}

// Where the offscreen picture shows the text in its own colour (clear of its smoothed edges), the GIF's frame shows
// that colour too: a palette made for a picture of many hues can leave a small text's colour out and draw the text
// in the nearest hue it holds.
::testing::AssertionResult textColorKept(const QImage& frame, const QImage& offscreen, const QColor& color)
{
    const auto isText = [&](int x, int y) { return deltaE(offscreen.pixelColor(x, y), color) < 6; };
    int inside = 0;
    int near = 0;
    std::array<double, 3> sum {};
    for (int y = 1; y + 1 < offscreen.height(); ++y) {
        for (int x = 1; x + 1 < offscreen.width(); ++x) {
            if (!isText(x, y) || !isText(x - 1, y) || !isText(x + 1, y) || !isText(x, y - 1) || !isText(x, y + 1)) {
                continue;
            }
            const QColor shown = frame.pixelColor(x, y);
            ++inside;
            near += deltaE(shown, color) < 12 ? 1 : 0;
            sum[0] += shown.redF();
            sum[1] += shown.greenF();
            sum[2] += shown.blueF();
        }
    }
    if (inside < 20) {
        return ::testing::AssertionFailure()
            << "the offscreen picture shows only " << inside << " pixels inside the text: too few to judge its colour";
    }
    const QColor mean = QColor::fromRgbF(
        static_cast<float>(sum[0] / inside), static_cast<float>(sum[1] / inside), static_cast<float>(sum[2] / inside));
    const bool kept = deltaE(mean, color) < 8 && near * 2 >= inside;
    return (kept ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
        << "inside the text the GIF shows " << mean.name().toStdString() << " on average for its "
        << color.name().toStdString() << " (ΔE " << deltaE(mean, color) << "; " << near << " of " << inside
        << " pixels near it)" << (kept ? "" : ": the GIF's palette lost the text's colour");
}

// A still against the movie exported from the same screen, its frame at the still's tick: another renderer drew that
// frame, so a layer the still leaves out or puts elsewhere shows, while the movie's encoding loss passes.
void expectStillLikeMovieFrame(const QString& stillFile, const QString& movie, std::int64_t tick,
    const ProjectPictures& project, const QString& name)
{
    const std::string where = name.toStdString();
    const QImage file(stillFile);
    ASSERT_FALSE(file.isNull()) << where << " cannot be read";
    // As a movie shows it: what the still leaves transparent, black.
    QImage still(file.size(), QImage::Format_RGB32);
    still.fill(Qt::black);
    QPainter(&still).drawImage(0, 0, file);
    expectLayersShown(still, seconds(tick), project, where);
    const auto frame = movieFrame(movie.toStdString(), seconds(tick));
    ASSERT_TRUE(frame) << where << ": the movie has no frame at the still's tick " << tick;
    EXPECT_EQ(tickOf(*frame), static_cast<double>(tick)) << where << ": the movie's frame shown at the still's moment";
    const QImage sized = still.size() == frame->picture.size()
        ? still
        : still.scaled(frame->picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_TRUE(picturesAlike(sized, frame->picture, movieTolerance, name + QStringLiteral("-against-movie")))
        << where << " leaves out or moves a layer the movie shows at the same tick";
}

// Played in the editor from its start, the canvas draws in each stretch of the project (clear of its ends, where a
// frame may lag) the layers the movie shows at that tick, where it shows them.
void expectPlaybackLikeMovie(
    composer_view::ComposerViewController& editor, const QString& movie, const ProjectPictures& project)
{
    constexpr double margin = 0.1;
    std::vector<TickWindow> windows;
    for (const Span& stretch : project.stretches()) {
        windows.push_back({ (stretch.start + margin) * common::Constants::ticksPerSecond,
            (stretch.end - margin) * common::Constants::ticksPerSecond });
    }
    bool ended = false;
    const std::vector<std::optional<PlayedFrame>> played = playAndWatchCanvas(editor, windows, ended);
    EXPECT_TRUE(ended) << "the editor's playback ends by itself at the project's end";
    for (std::size_t index = 0; index < windows.size(); ++index) {
        const Span stretch = project.stretches()[index];
        const std::string where = "the editor playing between " + std::to_string(stretch.start) + " and "
            + std::to_string(stretch.end) + " s";
        if (!played[index]) {
            ADD_FAILURE() << where << ": the canvas drew no frame there";
            continue;
        }
        const double at = played[index]->tick / common::Constants::ticksPerSecond;
        const auto frame = movieFrame(movie.toStdString(), at);
        ASSERT_TRUE(frame) << where;
        const QImage canvas
            = played[index]->picture.scaled(frame->picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        expectLayersShown(canvas, at, project, where);
        EXPECT_TRUE(picturesAlike(
            canvas, frame->picture, canvasTolerance, QStringLiteral("editor-playback-against-movie-%1").arg(at)))
            << where << ": the canvas does not show the layers the movie shows at tick " << played[index]->tick;
    }
}

// The GIF: as long as the project, and the frame on show at each moment (its tick the sum of the delays before it,
// as the GIF was drawn) like the project drawn offscreen then, the text in its own colour over the band of hues.
void expectProjectGif(
    const QString& gif, const ProjectPictures& project, OffscreenProject& offscreen, const QString& name)
{
    QImageReader reader(gif);
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    ASSERT_GT(reader.imageCount(), 2) << "an animation";
    struct Shown {
        QImage picture;
        double start = 0;
        double tick = 0;
    };
    std::vector<Shown> frames;
    double start = 0;
    for (int index = 0; index < reader.imageCount(); ++index) {
        const QImage picture = reader.read();
        const int hundredths = reader.nextImageDelay() / 10;
        frames.push_back({ picture, start, static_cast<double>(index) * (0.6 * hundredths) });
        start += hundredths / 100.0;
    }
    EXPECT_NEAR(start, project.length, 0.3) << "the GIF's length";
    for (const double at : project.moments()) {
        const auto shown
            = std::find_if(frames.rbegin(), frames.rend(), [at](const Shown& frame) { return frame.start <= at; });
        ASSERT_NE(shown, frames.rend());
        const QImage expected = offscreen.at(shown->tick, shown->picture.size());
        EXPECT_TRUE(picturesAlike(shown->picture, expected, gifTolerance, name + QStringLiteral("-%1").arg(at)));
        if (project.text.contains(at)) {
            const ::testing::AssertionResult kept = textColorKept(shown->picture, expected, project.textColor);
            EXPECT_TRUE(kept) << name.toStdString() << " at " << at << " s";
            if (!kept) {
                shown->picture.save(platform::testing::artifactPath(name + QStringLiteral("-text-%1.png").arg(at)));
            }
        }
    }
}

// A card's hidden buttons uncovered by its "more" button, once the card rests. A gallery that reloads meanwhile (the
// store's documents arriving late on a loaded machine) closes its cards again: the button is then pressed again.
gallery_view::GalleryCollectionViewCell* uncoverCard(gallery_view::GalleryViewController& gallery, int index)
{
    const auto& collection = gallery.galleryCollectionViewController();
    for (int attempt = 0; attempt < 3; ++attempt) {
        gallery_view::GalleryCollectionViewCell* cell = nullptr;
        if (!waitFor([&] {
                cell = collection.cellForItem(index);
                return cell != nullptr && cell->moreButton()->isVisible();
            })) {
            ADD_FAILURE() << "card " << index << " never showed its more button";
            return nullptr;
        }
        const int reloadsBefore = collection.fullReloadCount();
        QTest::mouseClick(cell->moreButton(), Qt::LeftButton);
        double lastOffset = 0;
        const bool resting = waitFor([&] {
            if (collection.fullReloadCount() != reloadsBefore) {
                return true;
            }
            const double offset = cell->offset();
            const bool still = offset != 0 && offset == lastOffset;
            lastOffset = offset;
            return still && platform::ui::Animator::runningCount() == 0;
        });
        if (resting && collection.fullReloadCount() == reloadsBefore) {
            return cell;
        }
        if (!resting) {
            ADD_FAILURE() << "card " << index << " did not rest open (offset " << cell->offset() << ", "
                          << platform::ui::Animator::runningCount() << " animations running)";
            return nullptr;
        }
    }
    ADD_FAILURE() << "the gallery kept reloading under card " << index;
    return nullptr;
}

project_view::ProjectViewController* openProjectView(RunningJourneyApp& app, int index)
{
    gallery_view::GalleryCollectionViewCell* cell = uncoverCard(app.gallery(), index);
    if (cell == nullptr) {
        return nullptr;
    }
    QTest::mouseClick(cell->viewButton(), Qt::LeftButton);
    project_view::ProjectViewController* project = nullptr;
    waitFor([&] {
        project = dynamic_cast<project_view::ProjectViewController*>(app.navigation().topViewController());
        return project != nullptr && project->playButton()->isVisible() && project->playButton()->isEnabled()
            && platform::ui::Animator::runningCount() == 0;
    });
    return project;
}

// Play for a moment and pause again: the project view's own playback.
void playAndPause(project_view::ProjectViewController& project)
{
    QTest::mouseClick(project.playButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return project.isPlaying(); })) << "the project plays";
    QTest::mouseClick(project.playButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !project.isPlaying(); }));
}

// The project view's export or capture started with `button` (its movie, GIF or still, by the project's capture
// type), saved through its preview's share sheet, and the screen back as it was.
bool exportFromProjectView(project_view::ProjectViewController& project, QAbstractButton* button, const QString& target)
{
    if (!waitFor([&] {
            return button->isVisible() && button->isEnabled() && platform::ui::Animator::runningCount() == 0;
        })) {
        ADD_FAILURE() << "the project view's toolbar does not offer the export";
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    PreviewButtons preview;
    if (!waitFor(
            [&] {
                preview = previewButtonsOf(project.toolbarViewController().get());
                return preview.toolbar != nullptr && project.canvasViewController() != nullptr
                    && platform::ui::Animator::runningCount() == 0;
            },
            5min)) {
        ADD_FAILURE() << "no preview of the project view's export";
        return false;
    }
    if (!closeReadySheet(*preview.toolbar)) {
        ADD_FAILURE() << "no ready sheet";
        return false;
    }
    const bool saved = saveThroughShareSheet(preview.share, target);
    EXPECT_TRUE(saved);
    const QString suffix = QFileInfo(target).suffix();
    writeScreenshots(*project.view()->window(),
        QStringLiteral("journey-project-view-preview")
            + (suffix == QStringLiteral("mov") ? QString() : QStringLiteral("-") + suffix));
    const bool back = leavePreview(preview.done, [&] {
        return project.toolbarViewController().get() == &project.projectToolbarViewController()
            && project.canvasViewController() == nullptr;
    });
    EXPECT_TRUE(back) << "Done gives the project view back";
    return saved && back;
}

void goBackTo(RunningJourneyApp& app, platform::ui::Button* back, std::size_t depth)
{
    ASSERT_TRUE(waitFor([&] { return back->isVisible() && back->isEnabled(); }));
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        return app.navigation().viewControllers().size() == depth && platform::ui::Animator::runningCount() == 0;
    }));
}

// The project view's Edit, the project's media type (0 video, 1 still, 2 GIF) chosen in the editor's settings, and
// the editor's Back: true once the project view shows again with the project's new capture type.
bool chooseCaptureTypeFromProjectView(
    RunningJourneyApp& app, project_view::ProjectViewController& project, int mediaType)
{
    platform::ui::Button* edit = project.editButton();
    if (!waitFor(
            [&] { return edit->isVisible() && edit->isEnabled() && platform::ui::Animator::runningCount() == 0; })) {
        ADD_FAILURE() << "the project view shows no Edit button";
        return false;
    }
    QTest::mouseClick(edit, Qt::LeftButton);
    composer_view::ComposerViewController* editor = app.readyEditor();
    if (editor == nullptr || app.navigation().topViewController() != editor) {
        ADD_FAILURE() << "the project view's Edit does not open the editor";
        return false;
    }
    if (!chooseCaptureType(*editor, mediaType)) {
        return false;
    }
    goBackTo(app, editor->upperToolViewController().backButton(), 2);
    const auto type = static_cast<model::CaptureType>(mediaType);
    const bool back = waitFor([&] {
        return app.navigation().topViewController() == &project && project.compositionDocument().captureType == type
            && project.playButton()->isVisible() && project.playButton()->isEnabled()
            && platform::ui::Animator::runningCount() == 0;
    });
    EXPECT_TRUE(back) << "the editor's Back shows the project view with the capture type chosen in the editor";
    return back;
}

// The kinds of layer a project of this journey holds, with the tools' edits each carries.
std::multiset<std::string> layerKinds(const model::CompositionDocument& document)
{
    std::multiset<std::string> kinds;
    for (const model::ComposedElement& layer : document.composition.composedElements) {
        const model::ComposableElementWrapper& element = layer.element;
        std::string kind = element.isVideoElement() ? "video"
            : element.isImageElement()              ? "picture"
            : element.isTextElement()               ? "text"
            : element.isDrawingSequence()           ? "drawing"
            : element.isComposition()               ? "nested project"
                                                    : "other";
        if (layer.chromaFilter && layer.chromaFilter->enabled()) {
            kind += ", keyed";
        }
        if (layer.cropInsets) {
            kind += ", cropped";
        }
        if (layer.maskLoadable) {
            kind += ", masked";
        }
        kinds.insert(kind);
    }
    return kinds;
}

const std::multiset<std::string> journeyLayers { "drawing", "nested project", "picture, masked", "text",
    "video, keyed, cropped" };

// The one frame of the project's drawing layer; its elements stay in the store.
std::optional<model::Drawing> drawingOf(const model::CompositionDocument& document)
{
    for (const model::ComposedElement& layer : document.composition.composedElements) {
        const model::DrawingSequence* sequence = layer.element.drawingSequence();
        if (sequence != nullptr && !sequence->drawings.empty()) {
            return sequence->drawings.front();
        }
    }
    return std::nullopt;
}

// The project's drawing, as the store holds it, keeps the eraser's cut through the stroke.
void expectDrawingCutInTwo(const model::CompositionDocument& document, const std::string& where)
{
    const std::optional<model::Drawing> drawing = drawingOf(document);
    ASSERT_TRUE(drawing.has_value()) << where << ": no drawing layer";
    EXPECT_TRUE(cutInTwo(*drawing)) << where;
}

// The journey in a process of its own, then the store it leaves read by the next start in another.
TEST(ProjectJourney, AKeyedClipOverAPictureComesOutOfEveryExportAndBackThroughAPackage)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const auto [code, output] = app_test::runInProcessOfItsOwn(
        QStringLiteral("ProjectJourneySteps.MakeExportAndCarryTheProjectThroughAPackage"), home.path());
    EXPECT_EQ(code, 0) << output.toStdString();
    ASSERT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    const auto [reopenedCode, reopened] = app_test::runInProcessOfItsOwn(
        QStringLiteral("ProjectJourneySteps.TheNextStartShowsBothProjects"), home.path());
    EXPECT_EQ(reopenedCode, 0) << reopened.toStdString();
    EXPECT_TRUE(reopened.contains(QStringLiteral("[  PASSED  ] 1 test"))) << reopened.toStdString();
}

TEST(ProjectJourneySteps, TheNextStartShowsBothProjects)
{
    if (isNotAJourneyStep()) {
        GTEST_SKIP() << "run by ProjectJourney in a process of its own";
    }
    const EnglishAlertsExpected alerts;
    RunningJourneyApp app(RunningJourneyApp::Start::again);
    ASSERT_EQ(app.navigation().topViewController(), &app.gallery()) << "the screen the window was closed on";
    ASSERT_TRUE(waitFor([&] { return app.gallery().galleryCollectionViewController().galleryDocuments().size() == 2; }))
        << "the project and its imported copy are in the store";
    for (const int card : { 0, 1 }) {
        project_view::ProjectViewController* project = openProjectView(app, card);
        ASSERT_NE(project, nullptr) << "card " << card;
        EXPECT_EQ(layerKinds(project->compositionDocument()), journeyLayers) << "card " << card;
        expectDrawingCutInTwo(project->compositionDocument(), "card " + std::to_string(card));
        goBackTo(app, project->backButton(), 1);
    }
}

TEST(ProjectJourneySteps, MakeExportAndCarryTheProjectThroughAPackage)
{
    if (isNotAJourneyStep()) {
        GTEST_SKIP() << "run by ProjectJourney in a process of its own";
    }
    const EnglishAlertsExpected alerts;
    QTemporaryDir media;
    QTemporaryDir outputs;
    ASSERT_TRUE(media.isValid() && outputs.isValid());
    const QString clip = GreenScreenClip::write(media.path());
    const QString backdrop = BandedBackdropPicture::write(media.path());
    const QString nestedProject = NestedProjectDocument::write(media.path());
    const auto output = [&outputs](const char* name) { return outputs.filePath(QString::fromLatin1(name)); };

    RunningJourneyApp app;
    composer_view::ComposerViewController* editor = app.newProject();
    ASSERT_NE(editor, nullptr);
    writeScreenshots(app.window(), QStringLiteral("journey-new-project"));

    // The green-screen clip on the middle row, keyed by a click on its green and cropped through its subject; the
    // backdrop on the row under it, its corner cut out.
    ASSERT_TRUE(addFileOnRow(app, *editor, 1, clip));
    writeScreenshots(app.window(), QStringLiteral("journey-clip-added-from-the-menu"));
    ASSERT_TRUE(keySelectedLayer(*editor, 0.1, 0.1));
    ASSERT_TRUE(cropSelectedLayerRight(*editor, cropRight));
    // The camera asked for on this machine, which has none: a notice, not a failure.
    ASSERT_TRUE(askForTheCameraWithoutOne(app, *editor, 0));
    // The backdrop picked and taken back with Ctrl+Z, its duration panel with it; picked again, its panel goes once
    // playback starts.
    ASSERT_TRUE(addFileOnRow(app, *editor, 0, backdrop));
    ASSERT_TRUE(undoLayerWithItsDurationPanel(*editor));
    ASSERT_TRUE(addFileOnRow(app, *editor, 0, backdrop));
    ASSERT_TRUE(playWithTheDurationPanelOpen(*editor));
    ASSERT_TRUE(maskRectangleOfSelectedLayer(*editor, maskedCorner));
    // A text on the top row, shortened; after the clip, a drawing on its row; after the text, on its row, a project
    // of the drawing product, which comes in nested and outlasts the rest.
    ASSERT_TRUE(addTextOnRow(app, *editor, 2, QStringLiteral("HELLO"), pinkText));
    ASSERT_TRUE(shortenSelectedLayer(*editor, 2));
    ASSERT_TRUE(movePlayheadLater(*editor, 2));
    ASSERT_GT(editor->viewModel()->document().playheadTick, common::Constants::ticksPerSecondInt)
        << "the playhead is past the clip";
    ASSERT_TRUE(addDrawingOnRow(app, *editor, 1, drawnStroke, eraserAcrossStroke));
    expectDrawingCutInTwo(editor->viewModel()->document(), "after the drawing editor's Done");
    ASSERT_TRUE(shortenSelectedLayer(*editor, 2));
    // The nested project keeps its five seconds: the duration panel is not offered for it.
    ASSERT_TRUE(movePlayheadPast(*editor, 2 * common::Constants::ticksPerSecondInt));
    ASSERT_TRUE(addFileOnRow(app, *editor, 2, nestedProject));
    // Deleted from the keyboard and brought back with Ctrl+Z, the nested project must come out of every export as
    // if it had never gone; the canvas shows it gone and back.
    const QSize canvasSize = editor->viewModel()->document().composition.canvasFrame.size().toSize();
    ASSERT_TRUE(deleteAndRestoreSelectedLayer(
        *editor, nestedSquare(canvasSize).adjusted(0.01, 0.01, -0.01, -0.01), NestedProjectDocument::color));
    // The wheel takes the playhead on past the drawing's end, and one Ctrl+Z takes the whole scroll back.
    ASSERT_TRUE(undoWheelScroll(*editor, 3));
    ASSERT_EQ(layerKinds(editor->viewModel()->document()), journeyLayers);
    const ProjectPictures pictures = ProjectPictures::of(editor->viewModel()->document());
    // The stills are taken a notch later, inside a stretch, where every row shows a layer.
    ASSERT_TRUE(movePlayheadLater(*editor, 1));
    const std::int64_t stillTick = editor->viewModel()->document().playheadTick;
    ASSERT_EQ(pictures.layersAt(seconds(stillTick)), 3) << "the stills' moment shows a layer on every row";
    writeScreenshots(app.window(), QStringLiteral("journey-keyed-clip-over-backdrop"));

    // The editor's exports: a movie, a GIF and a still at the playhead.
    ASSERT_TRUE(exportFromEditor(*editor, output("editor.mov")));
    ASSERT_TRUE(chooseCaptureType(*editor, 2, QStringLiteral("journey-project-settings")));
    ASSERT_TRUE(exportFromEditor(*editor, output("editor.gif")));
    ASSERT_TRUE(chooseCaptureType(*editor, 1));
    ASSERT_TRUE(exportFromEditor(*editor, output("editor-still.png")));
    ASSERT_TRUE(chooseCaptureType(*editor, 0));
    goBackTo(app, editor->upperToolViewController().backButton(), 1);

    // Each against the project as stored, drawn offscreen at the same ticks.
    OffscreenProject original(app.gallery().galleryCollectionViewController().galleryDocuments().front());
    expectProjectMovie(output("editor.mov"), pictures, original, QStringLiteral("editor-movie"));
    expectProjectGif(output("editor.gif"), pictures, original, QStringLiteral("editor-gif"));
    const QImage still(output("editor-still.png"));
    EXPECT_TRUE(picturesAlike(still, original.at(static_cast<double>(stillTick), still.size()), stillTolerance,
        QStringLiteral("editor-still")));
    expectStillLikeMovieFrame(
        output("editor-still.png"), output("editor.mov"), stillTick, pictures, QStringLiteral("editor-still"));

    // The project view's movie, GIF and still, the capture type chosen in the editor its Edit opens; then back to a
    // movie, which the package's project exports.
    project_view::ProjectViewController* project = openProjectView(app, 0);
    ASSERT_NE(project, nullptr);
    playAndPause(*project);
    ASSERT_TRUE(exportFromProjectView(
        *project, project->projectToolbarViewController().recordVideoButton(), output("project-view.mov")));
    expectProjectMovie(output("project-view.mov"), pictures, original, QStringLiteral("project-view-movie"));
    ASSERT_TRUE(chooseCaptureTypeFromProjectView(app, *project, 2));
    ASSERT_TRUE(exportFromProjectView(
        *project, project->projectToolbarViewController().recordVideoButton(), output("project-view.gif")));
    expectProjectGif(output("project-view.gif"), pictures, original, QStringLiteral("project-view-gif"));
    ASSERT_TRUE(chooseCaptureTypeFromProjectView(app, *project, 1));
    ASSERT_EQ(project->compositionDocument().playheadTick, stillTick);
    ASSERT_TRUE(exportFromProjectView(
        *project, project->projectToolbarViewController().captureImageButton(), output("project-view-still.png")));
    expectStillLikeMovieFrame(output("project-view-still.png"), output("project-view.mov"), stillTick, pictures,
        QStringLiteral("project-view-still"));
    ASSERT_TRUE(chooseCaptureTypeFromProjectView(app, *project, 0));
    goBackTo(app, project->backButton(), 1);

    // The project as a package, imported again (Ctrl+O) as a second project.
    gallery_view::GalleryCollectionViewCell* card = uncoverCard(app.gallery(), 0);
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card->exportButton(), Qt::LeftButton);
    const QString package = output("project.plumo-cy");
    {
        const auto answer = answerNextFileDialog(package);
        ASSERT_TRUE(clickButtonWhenShown(QStringLiteral("Save…"))) << "the package is offered in the share sheet";
        ASSERT_TRUE(waitFor([&] { return QFileInfo(package).size() > 0; })) << "the package is saved";
    }
    ASSERT_TRUE(waitFor([&] { return app.gallery().presentedViewController() == nullptr; }));
    {
        // A file that is no package first: the import fails with an alert, and the gallery stays as it was.
        const ExpectedFailureAlert failedImport("gallery.import-failure.message");
        const auto answer = answerNextFileDialog(clip);
        platform::testing::keyClickActive(app.gallery().view(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([] { return visibleAlert() != nullptr; })) << "a failed import says so";
        writeScreenshots(app.window(), QStringLiteral("journey-import-failure"));
        ASSERT_TRUE(answerAlert());
        EXPECT_EQ(app.gallery().galleryCollectionViewController().galleryDocuments().size(), 1U);
    }
    {
        const auto answer = answerNextFileDialog(package);
        platform::testing::keyClickActive(app.gallery().view(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] {
            return app.gallery().galleryCollectionViewController().galleryDocuments().size() == 2;
        })) << "the package comes back as a second project";
    }
    writeScreenshots(app.window(), QStringLiteral("journey-gallery-after-import"));
    project_view::ProjectViewController* imported = openProjectView(app, 0);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(layerKinds(imported->compositionDocument()), journeyLayers) << "the package holds every layer and edit";
    expectDrawingCutInTwo(imported->compositionDocument(), "the imported project");
    playAndPause(*imported);
    ASSERT_TRUE(exportFromProjectView(
        *imported, imported->projectToolbarViewController().recordVideoButton(), output("imported.mov")));
    expectSameMovie(output("imported.mov"), output("project-view.mov"), pictures);
    // The imported project in the editor, played from its start: the canvas shows the layers come and go as the
    // movie does.
    QTest::mouseClick(imported->editButton(), Qt::LeftButton);
    composer_view::ComposerViewController* importedEditor = app.readyEditor();
    ASSERT_TRUE(importedEditor != nullptr && app.navigation().topViewController() == importedEditor)
        << "the project view's Edit opens the imported project in the editor";
    ASSERT_TRUE(movePlayheadToStart(*importedEditor));
    expectPlaybackLikeMovie(*importedEditor, output("imported.mov"), pictures);
    goBackTo(app, importedEditor->upperToolViewController().backButton(), 2);
    goBackTo(app, imported->backButton(), 1);
    // The user closes the window, which keeps the gallery as the screen to come back to: the screens last kept
    // are those of the last time the window went inactive, which on a busy display may be any moment before.
    app.window().close();
}

} // namespace
