// Every kind of file the editor's document picker takes, each picked through it one after another on the timeline:
// a movie, a picture, a PDF of text, a scanned PDF and a document of the drawing product. Each becomes a layer of its
// kind and length; the PDFs' pages are turned from the keyboard; the exported movie, decoded, shows each movie frame
// and each page where the timeline has it. A PDF turned where it starts opens again on that page, on the canvas and
// in the captured still.
#include "EditorCanvas.hpp"
#include "EditorJourney.hpp"
#include "Journey.hpp"
#include "JourneyMedia.hpp"
#include "JourneyOutputs.hpp"

#include <AppFeature/MainNavigationController.hpp>
#include <AppSettings/AppSettings.hpp>
#include <Common/Constants.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/ComposerViewController.hpp>
#include <GalleryView/GalleryCollectionViewCell.hpp>
#include <GalleryView/GalleryCollectionViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <Model/CompositionDocument.hpp>

#include <platform/media/AssetProbe.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace journeys;
using composer_view::ComposerViewController;

// Flat colours through the H.264 encoder.
constexpr double colorTolerance = 10;

// Each PDF lasts this long on the timeline (the PDFs' default in the settings), a second for each page.
constexpr int pdfSeconds = ThreePagePdf::pageCount;

double seconds(std::int64_t ticks)
{
    return static_cast<double>(ticks) / common::Constants::ticksPerSecond;
}

std::int64_t ticks(double seconds)
{
    return static_cast<std::int64_t>(seconds * common::Constants::ticksPerSecond);
}

// The file picked on the top row with the playhead past every layer, so that it follows them on the timeline; the
// layer it became.
std::optional<model::ComposedElement> pickAfterTheRest(
    RunningJourneyApp& app, ComposerViewController& editor, const QString& file)
{
    const model::CompositionDocument document = editor.viewModel()->document();
    std::int64_t end = 0;
    for (const model::ComposedElement& layer : document.composition.composedElements) {
        end = std::max(end, layer.endTick());
    }
    if (!movePlayheadPast(editor, end + 1) || !addFileOnRow(app, editor, 0, file)) {
        return std::nullopt;
    }
    return editor.viewModel()->document().selectedComposedElement;
}

// The PDF layer's pages turned with the right arrow key, a second apart from its start.
bool turnPagesEverySecond(ComposerViewController& editor, const QUuid& pdf)
{
    for (int page = 1; page < ThreePagePdf::pageCount; ++page) {
        const std::optional<model::ComposedElement> layer = layerWithId(editor, pdf);
        if (!layer || !movePlayheadPast(editor, layer->startTick + ticks(page))) {
            return false;
        }
        const auto turns = [&] {
            const std::optional<model::ComposedElement> turned = layerWithId(editor, pdf);
            const model::PDFElement* element = turned ? turned->element.pdfElement() : nullptr;
            return element != nullptr && element->pageTicks ? element->pageTicks->size() : 0;
        };
        const std::size_t before = turns();
        // The keys go to the editor, as after a click on its background: a panel's slider would take the arrow.
        editor.view()->setFocus(Qt::MouseFocusReason);
        platform::testing::keyClickActive(editor.view(), Qt::Key_Right);
        if (!waitFor([&] { return turns() > before; })) {
            ADD_FAILURE() << "the right arrow key does not turn the PDF to page " << page + 1;
            return false;
        }
    }
    return true;
}

// The PDF layer's pages turned with the right arrow key where the playhead stands; true once the layer keeps them.
bool turnPagesHere(ComposerViewController& editor, const QUuid& pdf, int turns)
{
    for (int turn = 0; turn < turns; ++turn) {
        const auto page = [&] {
            const std::optional<model::ComposedElement> layer = layerWithId(editor, pdf);
            const model::PDFElement* element = layer ? layer->element.pdfElement() : nullptr;
            return element != nullptr && element->pageTicks && !element->pageTicks->empty()
                ? element->pageTicks->back().pageIndex
                : 0;
        };
        const std::int64_t before = page();
        editor.view()->setFocus(Qt::MouseFocusReason);
        platform::testing::keyClickActive(editor.view(), Qt::Key_Right);
        if (!waitFor([&] { return page() == before + 1; })) {
            ADD_FAILURE() << "the right arrow key does not turn the PDF to page " << before + 2;
            return false;
        }
    }
    return true;
}

// What the exported movie must show at a moment: a colour in the middle of the picture and, for a page, its words.
struct Expected {
    double at = 0;
    QColor color;
    bool hasWords = false;
    std::string what;
};

// The moments in the middle of each page of a PDF layer, as its page turns place them, each with its page's colour.
void expectPages(std::vector<Expected>& expected, const model::ComposedElement& layer,
    const std::array<QColor, ThreePagePdf::pageCount>& colors, const std::string& what)
{
    const model::PDFElement* pdf = layer.element.pdfElement();
    ASSERT_NE(pdf, nullptr) << what;
    ASSERT_TRUE(pdf->pageTicks.has_value()) << what << ": no page turns kept";
    std::vector<model::PDFPageTick> turns = *pdf->pageTicks;
    ASSERT_EQ(turns.size(), colors.size() - 1) << what << ": a turn to each later page";
    std::int64_t from = 0;
    std::int64_t page = 0;
    turns.push_back({ layer.duration(), 0 });
    for (const model::PDFPageTick& turn : turns) {
        expected.push_back({ seconds(layer.startTick + (from + turn.tick) / 2), colors[static_cast<std::size_t>(page)],
            true, what + ", page " + std::to_string(page + 1) });
        from = turn.tick;
        page = turn.pageIndex;
    }
}

// The share of an area's pixels within `distance` of a colour.
double shareNear(const QImage& picture, const QRect& area, const QColor& color, double distance)
{
    int near = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            near += deltaE(picture.pixelColor(x, y), color) < distance ? 1 : 0;
        }
    }
    return area.isEmpty() ? 0 : static_cast<double>(near) / (area.width() * area.height());
}

// The middle of the picture, clear of a page's words.
const QRectF middle(0.3, 0.5, 0.4, 0.35);

void expectShown(const QString& movie, const Expected& expected)
{
    const auto frame = movieFrame(movie.toStdString(), expected.at);
    ASSERT_TRUE(frame) << expected.what << " at " << expected.at << " s: no frame decodes";
    const QColor shown = meanColor(frame->picture, partOf(frame->picture, middle));
    EXPECT_LT(deltaE(shown, expected.color), colorTolerance)
        << expected.what << " at " << expected.at << " s: the movie shows " << shown.name().toStdString()
        << " where it should show " << expected.color.name().toStdString();
    if (expected.hasWords) {
        const double words = shareNear(frame->picture, partOf(frame->picture, ThreePagePdf::wordsArea), Qt::black, 30);
        EXPECT_GT(words, 0.02) << expected.what << " at " << expected.at << " s: the page's words do not show ("
                               << words * 100 << " % of their area)";
    }
}

TEST(DocumentPickerJourney, EveryKindOfFilePickedComesInAsItsKindAndShowsInTheExportedMovie)
{
    const EnglishAlertsExpected alerts;
    QTemporaryDir media;
    QTemporaryDir outputs;
    ASSERT_TRUE(media.isValid() && outputs.isValid());
    const QString clip = ColorStepsClip::write(media.path());
    const QString picture = BackdropPicture::write(media.path());
    const QString textPdf = ThreePagePdf::writeText(media.path());
    const QString scannedPdf = ThreePagePdf::writeScanned(media.path());
    const QString nestedProject = NestedProjectDocument::write(media.path());
    // A PDF lasts an hour unless the user's settings say otherwise: here a second for each page. The editor offers
    // no duration panel for a PDF layer as it does for a picture.
    app_settings::AppSettings& settings = app_settings::AppSettings::shared();
    settings.setDefaultDuration(pdfSeconds, model::ComposableElementType::pdfElement);
    const auto defaultSeconds = [&settings](model::ComposableElementType kind) {
        return static_cast<double>(settings.defaultDuration(kind).value_or(0));
    };

    RunningJourneyApp app;
    ComposerViewController* editor = app.newProject();
    ASSERT_NE(editor, nullptr);
    std::vector<Expected> expected;

    // The movie lasts as long as its frames, each colour a third of it.
    const auto movie = pickAfterTheRest(app, *editor, clip);
    ASSERT_TRUE(movie) << "the movie is picked";
    ASSERT_EQ(kindOf(movie->element), "movie") << "the picked movie comes in as another kind of layer";
    EXPECT_NEAR(seconds(movie->duration()), ColorStepsClip::seconds, 1.0 / 30)
        << "the movie's layer does not last as long as the movie";
    for (std::size_t step = 0; step < ColorStepsClip::colors.size(); ++step) {
        const double third = seconds(movie->duration()) / 3;
        expected.push_back({ seconds(movie->startTick) + third * (static_cast<double>(step) + 0.5),
            ColorStepsClip::colors[step], false, "the movie's colour " + std::to_string(step + 1) });
    }

    // The picture lasts the pictures' default, then a second.
    const auto still = pickAfterTheRest(app, *editor, picture);
    ASSERT_TRUE(still) << "the picture is picked";
    ASSERT_EQ(kindOf(still->element), "picture") << "the picked picture comes in as another kind of layer";
    EXPECT_DOUBLE_EQ(seconds(still->duration()), defaultSeconds(model::ComposableElementType::imageElement))
        << "the picture's layer does not last the pictures' default";
    ASSERT_TRUE(shortenSelectedLayer(*editor, 1));
    expected.push_back({ seconds(still->startTick) + 0.5, BackdropPicture::color, false, "the picture" });

    // Each PDF lasts the PDFs' default with its three pages, its pages turned a second apart.
    const auto pickPdf
        = [&](const QString& file, const std::array<QColor, ThreePagePdf::pageCount>& colors, const std::string& what) {
              const auto pdf = pickAfterTheRest(app, *editor, file);
              ASSERT_TRUE(pdf) << what << " is picked";
              ASSERT_EQ(kindOf(pdf->element), "PDF")
                  << what << " became a " << kindOf(pdf->element) << " layer of "
                  << QString::number(seconds(pdf->duration())).toStdString() << " s instead of a PDF layer of its "
                  << ThreePagePdf::pageCount << " pages";
              EXPECT_EQ(pdf->element.pdfElement()->pageCount, ThreePagePdf::pageCount) << what << ": its pages";
              EXPECT_DOUBLE_EQ(seconds(pdf->duration()), defaultSeconds(model::ComposableElementType::pdfElement))
                  << what << "'s layer does not last the PDFs' default";
              ASSERT_TRUE(turnPagesEverySecond(*editor, pdf->id)) << what;
              const std::optional<model::ComposedElement> turned = layerWithId(*editor, pdf->id);
              ASSERT_TRUE(turned);
              expectPages(expected, *turned, colors, what);
          };
    pickPdf(textPdf, ThreePagePdf::textPageColors, "the PDF of text");
    writeScreenshots(app.window(), QStringLiteral("journey-picked-pdf"));

    // The drawing product's document comes in as a nested project of its composition's length.
    const auto nested = pickAfterTheRest(app, *editor, nestedProject);
    ASSERT_TRUE(nested) << "the drawing product's document is picked";
    ASSERT_EQ(kindOf(nested->element), "nested project")
        << "the drawing product's document comes in as another kind of layer";
    EXPECT_NEAR(seconds(nested->duration()), NestedProjectDocument::seconds, 1.0 / 30)
        << "the nested project does not last as long as its composition";
    const double nestedMiddle = seconds(nested->startTick) + seconds(nested->duration()) / 2;

    // Last, so that a scan taken for another kind still leaves the rest to be checked in the movie.
    pickPdf(scannedPdf, ThreePagePdf::scannedPageColors, "the scanned PDF (pages of JPEG pictures)");
    writeScreenshots(app.window(), QStringLiteral("journey-picked-scanned-pdf"));

    const QString exported = QDir(outputs.path()).filePath(QStringLiteral("picked.mov"));
    ASSERT_TRUE(exportFromEditor(*editor, exported));
    const platform::media::AssetProperties properties = platform::media::probeAsset(exported.toStdString());
    ASSERT_TRUE(properties.playable && properties.hasVideo) << "the exported movie plays";
    std::int64_t end = 0;
    const model::CompositionDocument project = editor->viewModel()->document();
    for (const model::ComposedElement& layer : project.composition.composedElements) {
        end = std::max(end, layer.endTick());
    }
    EXPECT_NEAR(properties.duration, seconds(end), 0.2) << "the exported movie is as long as the layers";
    for (const Expected& each : expected) {
        expectShown(exported, each);
    }
    // The nested project's square, a quarter of the canvas's height on each side.
    const auto frame = movieFrame(exported.toStdString(), nestedMiddle);
    ASSERT_TRUE(frame) << "the nested project's frame decodes";
    const double square = shareNear(frame->picture, frame->picture.rect(), NestedProjectDocument::color, 15);
    EXPECT_NEAR(square, 9.0 / 256, 0.01) << "the nested project's square does not show in the movie (" << square * 100
                                         << " % of the picture)";

    // The scanned PDF once more, its pages turned twice where it starts: the editor opened again from the gallery
    // shows the third page, and its captured still is of that page.
    const auto opening = pickAfterTheRest(app, *editor, scannedPdf);
    ASSERT_TRUE(opening) << "the scanned PDF is picked again";
    ASSERT_EQ(opening->startTick, editor->viewModel()->document().playheadTick) << "it starts at the playhead";
    ASSERT_TRUE(turnPagesHere(*editor, opening->id, 2));
    const QColor thirdPage = ThreePagePdf::scannedPageColors[2];
    const auto showsThirdPage = [&thirdPage](const QImage& picture) {
        return !picture.isNull() && deltaE(meanColor(picture, partOf(picture, middle)), thirdPage) < colorTolerance;
    };
    ASSERT_TRUE(waitFor([&] { return showsThirdPage(compositionOnCanvas(*editor)); }))
        << "the canvas does not show the third page once the pages are turned";
    editor = reopenFromTheGallery(app, *editor);
    ASSERT_NE(editor, nullptr);
    const std::optional<model::ComposedElement> reopened = layerWithId(*editor, opening->id);
    ASSERT_TRUE(reopened && reopened->element.pdfElement()->pageTicks);
    EXPECT_EQ(*reopened->element.pdfElement()->pageTicks, (std::vector<model::PDFPageTick> { { 0, 2 } }))
        << "the store keeps the third page from the layer's start";
    QImage canvas;
    const bool canvasShowsIt = waitFor([&] { return showsThirdPage(canvas = compositionOnCanvas(*editor)); });
    if (!canvasShowsIt) {
        canvas.save(platform::testing::artifactPath(QStringLiteral("journey-reopened-pdf-canvas.png")));
    }
    EXPECT_TRUE(canvasShowsIt) << "the canvas of the project opened again does not show the stored third page";
    ASSERT_TRUE(chooseCaptureType(*editor, 1));
    const QString captured = QDir(outputs.path()).filePath(QStringLiteral("reopened-pdf.png"));
    ASSERT_TRUE(exportFromEditor(*editor, captured));
    const QImage capturedStill(captured);
    EXPECT_TRUE(showsThirdPage(capturedStill))
        << "the captured still of the project opened again shows "
        << (capturedStill.isNull() ? std::string("nothing")
                                   : meanColor(capturedStill, partOf(capturedStill, middle)).name().toStdString())
        << " where the stored third page is " << thirdPage.name().toStdString();
}

} // namespace
