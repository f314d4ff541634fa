// A project made from files and a text, keyed, exported every way from the editor and the project view, then carried
// through a package into a second project that exports the same pictures; every alert on the way in English.
#include "AppTestSupport.hpp"
#include "EditorJourney.hpp"
#include "Journey.hpp"
#include "JourneyMedia.hpp"
#include "JourneyOutputs.hpp"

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

#include <platform/media/AssetProbe.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/ShareSheet.hpp>

#include <QAbstractButton>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace journeys;

// Flat areas through the H.264 encoder and the GIF palette stay this close to what the layers show.
constexpr double movieTolerance = 8;
constexpr double gifTolerance = 6;

// What the project shows over time: the backdrop and the text for five seconds (a new layer's length), the keyed
// clip over them for the clip's length, and the drawing, shortened to two seconds, from where the playhead stood
// when it was added.
struct ProjectPictures {
    QColor textColor;
    double drawingStart = 0;
    static constexpr double length = 5;
    static constexpr double drawingSeconds = 2;

    [[nodiscard]] bool showsClip(double seconds) const { return seconds < GreenScreenClip::seconds; }
    [[nodiscard]] bool showsText(double seconds) const { return seconds < length; }
    [[nodiscard]] bool showsDrawing(double seconds) const
    {
        return seconds >= drawingStart && seconds < drawingStart + drawingSeconds;
    }
    // The times at which a layer comes or goes.
    [[nodiscard]] std::vector<double> edges() const
    {
        return { GreenScreenClip::seconds, drawingStart, drawingStart + drawingSeconds, length };
    }
};

// Pixels of the text's colour across the middle of the canvas, where a new text is placed.
int textPixels(const QImage& picture, const QColor& textColor)
{
    int count = 0;
    for (int y = picture.height() * 2 / 5; y < picture.height() * 3 / 5; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            count += deltaE(picture.pixelColor(x, y), textColor) < 15 ? 1 : 0;
        }
    }
    return count;
}

// Pixels of neither the backdrop nor the text in the band above the subject, where the stroke was drawn.
int drawnPixels(const QImage& picture, const QColor& textColor)
{
    int count = 0;
    for (int y = picture.height() / 20; y < picture.height() * 8 / 25; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            count += deltaE(pixel, BackdropPicture::color) > 30 && deltaE(pixel, textColor) > 15 ? 1 : 0;
        }
    }
    return count;
}

// The layers a picture of the project at `seconds` must show, each where it is.
void expectLayersAt(
    const QImage& picture, double seconds, const ProjectPictures& project, double tolerance, const std::string& name)
{
    const std::string where = name + " at " + std::to_string(seconds) + " s";
    ASSERT_FALSE(picture.isNull()) << where;
    const int text = textPixels(picture, project.textColor);
    EXPECT_EQ(text > 20, project.showsText(seconds)) << where << ": the text, " << text << " pixels";
    const int drawn = drawnPixels(picture, project.textColor);
    if (project.showsDrawing(seconds)) {
        EXPECT_GT(drawn, 30) << where << ": the drawing";
    } else {
        EXPECT_LT(drawn, 10) << where << ": no drawing yet";
    }
    const QColor subject = meanColor(picture, subjectArea(picture.size()));
    const QColor screen = meanColor(picture, screenArea(picture.size()));
    EXPECT_LT(
        deltaE(subject, project.showsClip(seconds) ? GreenScreenClip::subject : BackdropPicture::color), tolerance)
        << where << ": the clip's subject or the backdrop after it, " << subject.name().toStdString();
    EXPECT_LT(deltaE(screen, BackdropPicture::color), tolerance)
        << where << ": the backdrop, through the keyed green while the clip lasts, " << screen.name().toStdString();
}

// The project's movie: its length, every layer at its times, the clip's sound while it lasts and silence after.
void expectProjectMovie(const QString& movie, const ProjectPictures& project, const std::string& where)
{
    const platform::media::AssetProperties properties = platform::media::probeAsset(movie.toStdString());
    ASSERT_TRUE(properties.playable) << where;
    ASSERT_TRUE(properties.hasVideo) << where;
    const double length = ProjectPictures::length;
    EXPECT_NEAR(properties.duration, length, 0.2) << where << ": as long as its layers";
    ASSERT_FALSE(properties.audioTracks.empty()) << where << ": the clip's sound is in the movie";
    // Each layer shown and not: the clip with no drawing yet, the drawing after the clip, and both gone.
    const double drawingMiddle = project.drawingStart + ProjectPictures::drawingSeconds / 2;
    for (const double seconds : { GreenScreenClip::seconds / 2, drawingMiddle, length - 0.4 }) {
        const auto frame = movieFrame(movie.toStdString(), seconds);
        ASSERT_TRUE(frame) << where << " at " << seconds << " s";
        expectLayersAt(*frame, seconds, project, movieTolerance, where);
    }
    EXPECT_GT(media_test::rootMeanSquare(movie.toStdString(), 0.1, GreenScreenClip::seconds - 0.1), 0.1)
        << where << ": the clip's tone";
    EXPECT_LT(media_test::rootMeanSquare(movie.toStdString(), GreenScreenClip::seconds + 0.2, length - 0.1), 0.01)
        << where << ": silence after the clip";
}

// The GIF: every frame at its time (the sum of the delays before it) shows what the project shows then.
void expectProjectGif(const QString& gif, const ProjectPictures& project)
{
    QImageReader reader(gif);
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    ASSERT_GT(reader.imageCount(), 2) << "an animation";
    double seconds = 0;
    for (int index = 0; index < reader.imageCount(); ++index) {
        const QImage frame = reader.read();
        const double delay = reader.nextImageDelay() / 1000.0;
        // Frames that straddle a layer's start or end are left out.
        const bool straddles = [&] {
            for (const double edge : project.edges()) {
                if (std::abs(seconds - edge) < 0.3) {
                    return true;
                }
            }
            return false;
        }();
        if (!straddles) {
            expectLayersAt(frame, seconds, project, gifTolerance, "the GIF");
        }
        seconds += delay;
    }
    EXPECT_NEAR(seconds, ProjectPictures::length, 0.3) << "the GIF's length";
}

// A card's hidden buttons uncovered by its "more" button, once the card rests.
gallery_view::GalleryCollectionViewCell* uncoverCard(gallery_view::GalleryViewController& gallery, int index)
{
    gallery_view::GalleryCollectionViewCell* cell = nullptr;
    if (!waitFor([&] {
            cell = gallery.galleryCollectionViewController().cellForItem(index);
            return cell != nullptr && cell->moreButton()->isVisible();
        })) {
        return nullptr;
    }
    QTest::mouseClick(cell->moreButton(), Qt::LeftButton);
    double lastOffset = 0;
    const bool resting = waitFor([&] {
        const double offset = cell->offset();
        const bool still = offset != 0 && offset == lastOffset;
        lastOffset = offset;
        return still && platform::ui::Animator::runningCount() == 0;
    });
    return resting ? cell : nullptr;
}

project_view::ProjectViewController* openProjectView(RunningJourneyApp& app, int index)
{
    gallery_view::GalleryCollectionViewCell* cell = uncoverCard(app.gallery(), index);
    if (cell == nullptr) {
        ADD_FAILURE() << "no card " << index;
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

// The project view's movie export, saved through its preview's share sheet, and the screen back as it was.
bool exportFromProjectView(project_view::ProjectViewController& project, const QString& target)
{
    QTest::mouseClick(project.projectToolbarViewController().recordVideoButton(), Qt::LeftButton);
    std::shared_ptr<record::PreviewVideoManager> preview;
    if (!waitFor(
            [&] {
                const auto& manager = project.recordVideoManager();
                preview = manager ? manager->previewVideoManager() : nullptr;
                return preview != nullptr && project.canvasViewController() != nullptr
                    && platform::ui::Animator::runningCount() == 0;
            },
            5min)) {
        ADD_FAILURE() << "no preview of the project view's export";
        return false;
    }
    auto& toolbar = *preview->toolbarViewController();
    if (!closeReadySheet(toolbar)) {
        ADD_FAILURE() << "no ready sheet";
        return false;
    }
    const bool saved = saveThroughShareSheet(toolbar.activityButton(), target);
    EXPECT_TRUE(saved);
    writeScreenshots(*project.view()->window(), QStringLiteral("journey-project-view-preview"));
    const bool back = leavePreview(toolbar.doneButton(), [&] {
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

// The kinds of layer a project of this journey holds, and whether its clip is keyed.
std::multiset<std::string> layerKinds(const model::CompositionDocument& document)
{
    std::multiset<std::string> kinds;
    for (const model::ComposedElement& layer : document.composition.composedElements) {
        const model::ComposableElementWrapper& element = layer.element;
        if (element.isVideoElement()) {
            kinds.insert(layer.chromaFilter && layer.chromaFilter->enabled() ? "keyed video" : "video");
        } else if (element.isImageElement()) {
            kinds.insert("picture");
        } else if (element.isTextElement()) {
            kinds.insert("text");
        } else if (element.isDrawingSequence()) {
            kinds.insert("drawing");
        } else {
            kinds.insert("other");
        }
    }
    return kinds;
}

const std::multiset<std::string> journeyLayers { "drawing", "keyed video", "picture", "text" };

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
    ASSERT_TRUE(waitFor([&] { return app.gallery().galleryCollectionViewController().galleryDocuments().size() == 2; }))
        << "the project and its imported copy are in the store";
    for (const int card : { 0, 1 }) {
        project_view::ProjectViewController* project = openProjectView(app, card);
        ASSERT_NE(project, nullptr) << "card " << card;
        EXPECT_EQ(layerKinds(project->compositionDocument()), journeyLayers) << "card " << card;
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
    const QString backdrop = BackdropPicture::write(media.path());
    const auto output = [&outputs](const char* name) { return outputs.filePath(QString::fromLatin1(name)); };

    RunningJourneyApp app;
    composer_view::ComposerViewController* editor = app.newProject();
    ASSERT_NE(editor, nullptr);
    writeScreenshots(app.window(), QStringLiteral("journey-new-project"));

    // The green-screen clip on the middle row, keyed by a click on its green; the backdrop on the row under it.
    ASSERT_TRUE(addFileOnRow(app, *editor, 1, clip));
    ASSERT_TRUE(keySelectedLayer(*editor, 0.1, 0.1));
    ASSERT_TRUE(addFileOnRow(app, *editor, 0, backdrop));
    // A text on the top row; after the clip, a drawing on its row.
    ASSERT_TRUE(addTextOnRow(app, *editor, 2, QStringLiteral("HELLO")));
    ProjectPictures pictures;
    pictures.textColor = editor->viewModel()->document().selectedComposedElement->element.textElement()->textColor;
    ASSERT_TRUE(movePlayheadLater(*editor, 2));
    pictures.drawingStart
        = static_cast<double>(editor->viewModel()->document().playheadTick) / common::Constants::ticksPerSecond;
    ASSERT_GT(pictures.drawingStart, GreenScreenClip::seconds) << "the playhead is past the clip";
    ASSERT_TRUE(addDrawingOnRow(app, *editor, 1, 0.2, 0.2, 0.8, 0.25));
    ASSERT_TRUE(shortenSelectedLayer(*editor, static_cast<int>(ProjectPictures::drawingSeconds)));
    ASSERT_LT(pictures.drawingStart + ProjectPictures::drawingSeconds, ProjectPictures::length - 0.5)
        << "the drawing ends before the other layers";
    ASSERT_EQ(layerKinds(editor->viewModel()->document()), journeyLayers);
    writeScreenshots(app.window(), QStringLiteral("journey-keyed-clip-over-backdrop"));

    // The editor's exports: a movie, a GIF and a still.
    ASSERT_TRUE(exportFromEditor(*editor, output("editor.mov")));
    expectProjectMovie(output("editor.mov"), pictures, "the editor's movie");
    ASSERT_TRUE(chooseCaptureType(*editor, 2));
    ASSERT_TRUE(exportFromEditor(*editor, output("editor.gif")));
    expectProjectGif(output("editor.gif"), pictures);
    ASSERT_TRUE(chooseCaptureType(*editor, 1));
    ASSERT_TRUE(exportFromEditor(*editor, output("editor-still.png")));
    expectLayersAt(QImage(output("editor-still.png")), pictures.drawingStart, pictures, movieTolerance,
        "the still at the playhead");
    ASSERT_TRUE(chooseCaptureType(*editor, 0));

    // The project view's movie.
    goBackTo(app, editor->upperToolViewController().backButton(), 1);
    project_view::ProjectViewController* project = openProjectView(app, 0);
    ASSERT_NE(project, nullptr);
    playAndPause(*project);
    ASSERT_TRUE(exportFromProjectView(*project, output("project-view.mov")));
    expectProjectMovie(output("project-view.mov"), pictures, "the project view's movie");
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
    EXPECT_EQ(layerKinds(imported->compositionDocument()), journeyLayers) << "the package holds every layer";
    playAndPause(*imported);
    ASSERT_TRUE(exportFromProjectView(*imported, output("imported.mov")));
    expectProjectMovie(output("imported.mov"), pictures, "the imported project's movie");
    goBackTo(app, imported->backButton(), 1);
}

} // namespace
