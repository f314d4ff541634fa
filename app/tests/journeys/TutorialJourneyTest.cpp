// Every tutorial of the help index, each opened on a fresh home whose cloud store holds a published tutorial but not
// its project: Help, the tutorial, then its Continue when it has a project. The floating player shows the tutorial's
// page, and the project that opens beside it holds what the page says it holds, its layers drawn on the editor's
// canvas; the published tutorial whose project cannot be had says so and opens nothing. A project of more timeline rows
// than show at once has each of them reached, by mouse and by keyboard, its add button beside it.
#include "AppTestSupport.hpp"
#include "Journey.hpp"

#include <AppFeature/MainNavigationController.hpp>
#include <Common/Constants.hpp>
#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ComposerViewController.hpp>
#include <ComposerView/TimelineBackgroundView.hpp>
#include <ComposerView/TimelineStripView.hpp>
#include <ComposerView/TimelineViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <HelpView/FloatingViewController.hpp>
#include <HelpView/TutorialDescriptionViewController.hpp>
#include <HelpView/TutorialIndexCollectionViewController.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <Model/CompositionDocument.hpp>
#include <SampleProjects/SampleProjects.hpp>

#include <platform/cloud/Container.hpp>
#include <platform/settings/UserDefaults.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/web/WebView.hpp>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <set>
#include <string>

namespace {

using namespace journeys;

// What each tutorial's page says of the project it opens: the sentence that names it, the layers it names and the
// picture (of the application's sample resources) that fills the project's frame under the others. A tutorial with
// only a page opens no project.
struct TutorialProject {
    const char* title;
    const char* namingSentence;
    std::multiset<std::string> layers;
    const char* backdrop;
    bool projectCannotBeHad = false;
};

const TutorialProject tutorialProjects[] = {
    { "Welcome to plumo3", nullptr, {}, nullptr },
    { "Keying basics", "The project beside this page has a backdrop picture and a drawing.", { "drawing", "picture" },
        "keying-backdrop.png" },
    { "Working with layers", nullptr, {}, nullptr, true },
};

// The published tutorial the home's cloud store holds without the record of its project.
const QString publishedTutorialRecord = QStringLiteral("tutorial-layers");
const QString publishedTutorialTitle = QStringLiteral("Working with layers");

// The home's cloud store: a folder holding the published tutorial's record, named in the settings the application
// reads its store from.
void setUpCloudStore(const QDir& home)
{
    const QDir fixture(
        QStringLiteral(PLUMO_SOURCE_ROOT "/modules/HelpView/tests/fixtures/cloud/") + publishedTutorialRecord);
    const QString store = home.filePath(QStringLiteral("cloud-store"));
    const QDir record(QDir(store).filePath(publishedTutorialRecord));
    ASSERT_TRUE(QDir().mkpath(record.path()));
    for (const QString& file : fixture.entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::copy(fixture.filePath(file), record.filePath(file))) << file.toStdString();
    }
    platform::settings::UserDefaults::standard().setString(
        QString::fromLatin1(platform::cloud::storeFolderSettingKey), store);
}

// Files in the fresh home through which the journey and the step it runs talk: which tutorial of the index to
// open, and how many the index lists.
const QString indexFile = QStringLiteral("tutorial-index");
const QString countFile = QStringLiteral("tutorial-count");

std::string describe(const std::multiset<std::string>& kinds)
{
    std::string text = "{";
    for (const std::string& kind : kinds) {
        text += (text.size() > 1 ? ", " : " ") + kind;
    }
    return text + " }";
}

bool atRest()
{
    return platform::ui::Animator::runningCount() == 0;
}

// The help screens over the gallery: a navigation whose first screen is the tutorial index.
platform::ui::NavigationController* helpNavigation(RunningJourneyApp& app)
{
    return dynamic_cast<platform::ui::NavigationController*>(app.gallery().presentedViewController());
}

help_view::TutorialIndexCollectionViewController* shownIndex(RunningJourneyApp& app)
{
    platform::ui::NavigationController* help = helpNavigation(app);
    auto* index = help != nullptr
        ? dynamic_cast<help_view::TutorialIndexCollectionViewController*>(help->topViewController())
        : nullptr;
    return index != nullptr && index->appearanceState() == platform::ui::ViewController::AppearanceState::appeared
            && !index->cells().empty() && atRest()
        ? index
        : nullptr;
}

// The text the floating player's page shows, once it has loaded.
std::optional<QString> playerPageText(help_view::FloatingViewController& player)
{
    platform::web::WebView& page = player.webView();
    if (!waitFor([&] { return !page.isLoading() && !page.url().isEmpty(); })) {
        return std::nullopt;
    }
    std::optional<QString> text;
    page.runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
        [&text](const QVariant& result) { text = result.toString(); });
    if (!waitFor([&] { return text.has_value() && !text->isEmpty(); })) {
        return std::nullopt;
    }
    return text;
}

// The project's frame as the editor's canvas shows it, in the canvas's pixels.
QImage shownFrame(const composer_view::ComposerViewController& editor)
{
    metal_globals::RenderableMTKView* canvas = editor.canvasViewController().metalView();
    if (canvas == nullptr || canvas->width() == 0) {
        return {};
    }
    // Canvas coordinates have their origin at the frame's centre.
    const QSizeF size = editor.viewModel()->document().composition.canvasFrame.size();
    const QRectF inCanvas(QPointF(-size.width() / 2, -size.height() / 2), size);
    const QRectF inView = editor.canvasViewManager().canvasToViewTransform().mapRect(inCanvas);
    const QPoint origin = canvas->mapFrom(editor.canvasViewController().view(), inView.topLeft().toPoint());
    const double scale = static_cast<double>(canvas->drawableSize().width()) / canvas->width();
    const QRect inPixels(QPoint(qRound(origin.x() * scale), qRound(origin.y() * scale)),
        QSize(qRound(inView.width() * scale), qRound(inView.height() * scale)));
    return inPixels.isEmpty() ? QImage() : canvas->grabFramebuffer().copy(inPixels);
}

// How much of the frame shows the backdrop picture, and how much shows something else over it, on a grid of points
// (each as a fraction of the points).
struct BackdropShare {
    double backdrop = 0;
    double over = 0;
};

BackdropShare backdropShare(const QImage& frame, const QImage& backdrop)
{
    constexpr int columns = 64;
    constexpr int rows = 36;
    if (frame.isNull() || backdrop.isNull()) {
        return {};
    }
    int alike = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QPointF at((column + 0.5) / columns, (row + 0.5) / rows);
            const auto pixel = [&at](const QImage& image) {
                return image.pixelColor(
                    static_cast<int>(at.x() * image.width()), static_cast<int>(at.y() * image.height()));
            };
            alike += deltaE(pixel(frame), pixel(backdrop)) < 12 ? 1 : 0;
        }
    }
    const double share = static_cast<double>(alike) / (columns * rows);
    return { share, 1 - share };
}

// The backdrop fills most of the frame and the other layers draw over a part of it.
constexpr double backdropAtLeast = 0.6;
constexpr double overAtLeast = 0.002;

bool showsItsLayers(const BackdropShare& shown)
{
    return shown.backdrop > backdropAtLeast && shown.over > overAtLeast;
}

double percent(double share)
{
    return std::round(share * 1000) / 10;
}

// Each layer's kind and where it stands on the timeline, in seconds.
std::string describeSpans(const model::CompositionDocument& project)
{
    std::string text;
    for (const model::ComposedElement& layer : project.composition.composedElements) {
        const auto seconds = [](std::int64_t ticks) {
            return QString::number(static_cast<double>(ticks) / common::Constants::ticksPerSecond).toStdString();
        };
        text += (text.empty() ? "" : ", ") + kindOf(layer.element) + " from " + seconds(layer.startTick) + " s for "
            + seconds(layer.duration()) + " s";
    }
    return text.empty() ? "none" : text;
}

// What shows, for a journey that waited in vain.
std::string whereItStands(RunningJourneyApp& app)
{
    const auto player = help_view::FloatingViewController::current();
    const platform::ui::ViewController* top = app.navigation().topViewController();
    const platform::ui::ViewController* presented = app.gallery().presentedViewController();
    std::string state = player == nullptr
        ? "no player"
        : std::string("a player ") + (player->view()->isVisible() ? "shown" : "not shown")
            + (player->referenceView() == nullptr ? " without a place" : " in its place");
    state += std::string(", on top ") + (top == nullptr ? "nothing" : top->metaObject()->className());
    state += std::string(", over the gallery ")
        + (presented == nullptr ? "nothing" : presented->metaObject()->className());
    if (player != nullptr) {
        const QWidget* card = player->view();
        const QWidget* parent = card->parentWidget();
        state += std::string(", its card in ") + (parent == nullptr ? "no window" : parent->metaObject()->className())
            + (card->isHidden() ? " hidden" : "");
    }
    const QWidget* active = QApplication::activeWindow();
    state += std::string(", the active window ") + (active == nullptr ? "none" : active->metaObject()->className());
    if (const QMessageBox* alert = visibleAlert()) {
        state += ", the alert \"" + alert->text().toStdString() + "\"";
    }
    return state;
}

// A timeline row as the window shows it: its stripe behind the strip and the add button of its layer index, in
// the window's coordinates (rows from the top, the top row 0).
struct ShownRow {
    QRect stripe;
    QRect addButton;
    bool addButtonChecked = false;
};

std::optional<ShownRow> shownRow(const composer_view::ComposerViewController& editor, std::size_t row)
{
    const composer_view::TimelineBackgroundView& stripes = editor.timelineViewController().backgroundView();
    const std::vector<platform::ui::Button*> buttons = editor.stackedAddButtons();
    const std::optional<QRectF> stripe = stripes.stripeFrame(row);
    if (!stripe || row >= buttons.size()) {
        return std::nullopt;
    }
    QWidget* window = stripes.window();
    const platform::ui::Button* button = buttons[row];
    return ShownRow { QRect(stripes.mapTo(window, stripe->topLeft().toPoint()), stripe->size().toSize()),
        QRect(button->mapTo(window, QPoint(0, 0)), button->size()), button->isChecked() };
}

// The whole row shows in the strip, and its add button beside it: as high, at the same height.
bool rowShowsWithItsButton(const composer_view::ComposerViewController& editor, std::size_t row)
{
    const std::optional<ShownRow> shown = shownRow(editor, row);
    const QWidget& strip = editor.timelineViewController().scrollView();
    const QRect view(strip.mapTo(strip.window(), QPoint(0, 0)), strip.size());
    return shown && shown->stripe.top() >= view.top() && shown->stripe.bottom() <= view.bottom()
        && std::abs(shown->stripe.top() - shown->addButton.top()) <= 1
        && std::abs(shown->stripe.height() - shown->addButton.height()) <= 1;
}

std::string describeRow(const composer_view::ComposerViewController& editor, std::size_t row)
{
    const std::optional<ShownRow> shown = shownRow(editor, row);
    if (!shown) {
        return "no row " + std::to_string(row + 1);
    }
    const auto text
        = [](const QRect& area) { return std::to_string(area.top()) + " to " + std::to_string(area.bottom()); };
    const QWidget& strip = editor.timelineViewController().scrollView();
    return "row " + std::to_string(row + 1) + " from " + text(shown->stripe) + ", its add button from "
        + text(shown->addButton) + ", the strip from "
        + text(QRect(strip.mapTo(strip.window(), QPoint(0, 0)), strip.size()));
}

std::int64_t selectedRowIndex(const composer_view::ComposerViewController& editor)
{
    return editor.viewModel()->document().selectedLayerIndex;
}

// Every row of a project of more rows than the timeline shows at once, each with its add button beside it: Shift and
// the wheel bring the bottom row into view, where its add button picks it by mouse; scrolled away again, the add
// button of the row above is clicked, Shift+Tab goes on to the bottom row's and Return picks the bottom row, which
// comes into view.
void reachEveryRow(composer_view::ComposerViewController& editor, const std::string& title)
{
    QWidget& strip = editor.timelineViewController().scrollView();
    const model::CompositionDocument project = editor.viewModel()->document();
    const std::vector<platform::ui::Button*> buttons = editor.stackedAddButtons();
    ASSERT_GE(static_cast<std::int64_t>(buttons.size()), project.maxLayerCount)
        << title << ": an add button for every row";
    const std::size_t bottom = buttons.size() - 1;
    // A low window opens the timeline collapsed to the picked row: a tap on its expand button opens every row.
    if (editor.metrics().timelineHeight < common::Constants::timelineExpandedHeight) {
        ASSERT_TRUE(waitFor([&] { return editor.expandButton()->isVisible() && atRest(); }));
        QTest::mouseClick(editor.expandButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] {
            return editor.metrics().timelineHeight == common::Constants::timelineExpandedHeight && atRest();
        })) << title << ": the expand button does not open the timeline";
    }
    ASSERT_TRUE(waitFor([&] { return shownRow(editor, bottom).has_value() && atRest(); }));
    const auto turnWheel = [&strip](int notches) {
        const QPointF at(strip.width() / 2.0, strip.height() / 2.0);
        QWheelEvent wheel(at, strip.mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
            Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&strip, &wheel);
    };
    // The top row in view, with Shift and the wheel: the bottom one is then out of it.
    ASSERT_TRUE(waitFor([&] {
        turnWheel(1);
        return rowShowsWithItsButton(editor, 0);
    })) << title
        << ": Shift and the wheel do not bring the top row into view: " << describeRow(editor, 0);
    ASSERT_FALSE(rowShowsWithItsButton(editor, bottom))
        << title << ": the journey wants a project of more rows than the timeline shows at once";
    ASSERT_TRUE(rowShowsWithItsButton(editor, bottom - 1)) << title << ": " << describeRow(editor, bottom - 1);

    // The bottom row, scrolled into view with Shift and the wheel, then picked by mouse on its add button.
    ASSERT_TRUE(waitFor([&] {
        turnWheel(-1);
        return rowShowsWithItsButton(editor, bottom);
    })) << title
        << ": Shift and the wheel do not bring the bottom row into view: " << describeRow(editor, bottom)
        << "; scrolled to " << editor.timelineViewController().scrollView().contentOffset().y() << " of "
        << editor.timelineViewController().scrollView().scrollModel().contentSize().height() << " (at most "
        << editor.timelineViewController().scrollView().scrollModel().maximumOffset().y() << ", scrolling "
        << editor.timelineViewController().scrollView().isScrollEnabled() << ")";
    ASSERT_TRUE(waitFor(atRest));
    QTest::mouseClick(buttons[bottom], Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return selectedRowIndex(editor) == 0 && atRest(); }))
        << title << ": a click on the bottom row's add button does not pick the row";
    EXPECT_TRUE(shownRow(editor, bottom)->addButtonChecked && rowShowsWithItsButton(editor, bottom))
        << title << ": the bottom row's add button is not the one beside it: " << describeRow(editor, bottom);
    writeScreenshots(*strip.window(), QStringLiteral("journey-tutorial-rows-bottom"));

    // Back up, the row above picked by mouse, then the bottom row from the keyboard.
    ASSERT_TRUE(waitFor([&] {
        turnWheel(1);
        return !rowShowsWithItsButton(editor, bottom);
    })) << title
        << ": Shift and the wheel do not take the bottom row out of view again";
    QTest::mouseClick(buttons[bottom - 1], Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return selectedRowIndex(editor) == 1 && atRest(); }))
        << title << ": a click on the add button of the row above the bottom does not pick the row";
    EXPECT_TRUE(shownRow(editor, bottom - 1)->addButtonChecked && rowShowsWithItsButton(editor, bottom - 1))
        << title << ": the row above the bottom is not beside its add button: " << describeRow(editor, bottom - 1);
    ASSERT_FALSE(rowShowsWithItsButton(editor, bottom));
    buttons[bottom - 1]->setFocus(Qt::MouseFocusReason);
    platform::testing::keyClickActive(buttons[bottom - 1], Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(platform::testing::keysOf(*buttons[bottom]), buttons[bottom])
        << title << ": Shift+Tab from the add button of the row above does not reach the bottom row's";
    platform::testing::keyClickActive(buttons[bottom], Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return selectedRowIndex(editor) == 0 && atRest(); }))
        << title << ": Return on the bottom row's add button does not pick the row";
    EXPECT_TRUE(shownRow(editor, bottom)->addButtonChecked && rowShowsWithItsButton(editor, bottom))
        << title << ": the bottom row picked from the keyboard does not show beside its add button: "
        << describeRow(editor, bottom);
}

TEST(TutorialJourney, EveryTutorialOfTheHelpIndexOpensWithTheProjectItsPageNames)
{
    int count = 1;
    for (int index = 0; index < count; ++index) {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QFile chosen(QDir(home.path()).filePath(indexFile));
        ASSERT_TRUE(chosen.open(QIODevice::WriteOnly) && chosen.write(QByteArray::number(index)) > 0);
        chosen.close();
        const auto [code, output] = app_test::runInProcessOfItsOwn(
            QStringLiteral("TutorialJourneySteps.OpenTheChosenTutorialOfTheIndex"), home.path());
        EXPECT_EQ(code, 0) << "tutorial " << index + 1 << "\n" << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        if (index == 0) {
            QFile listed(QDir(home.path()).filePath(countFile));
            ASSERT_TRUE(listed.open(QIODevice::ReadOnly)) << "the index lists no tutorial\n" << output.toStdString();
            count = listed.readAll().toInt();
        }
    }
    EXPECT_GE(count, static_cast<int>(std::size(tutorialProjects))) << "the index lists every built-in tutorial";
}

TEST(TutorialJourneySteps, OpenTheChosenTutorialOfTheIndex)
{
    if (isNotAJourneyStep()) {
        GTEST_SKIP() << "run by TutorialJourney in a process of its own";
    }
    const QDir home(qEnvironmentVariable(app_test::homeVariable));
    QFile chosen(home.filePath(indexFile));
    ASSERT_TRUE(chosen.open(QIODevice::ReadOnly));
    const int chosenIndex = chosen.readAll().toInt();

    ASSERT_NO_FATAL_FAILURE(setUpCloudStore(home));

    const EnglishAlertsExpected alerts;
    RunningJourneyApp app;
    ASSERT_TRUE(waitFor([&] { return app.gallery().helpButton()->isVisible() && atRest(); }));
    QTest::mouseClick(app.gallery().helpButton(), Qt::LeftButton);
    help_view::TutorialIndexCollectionViewController* index = nullptr;
    ASSERT_TRUE(waitFor([&] { return (index = shownIndex(app)) != nullptr; })) << "Help shows the tutorial index";
    // The store's tutorial joins the built-in ones once the store has answered.
    const auto listsPublished = [&index] {
        const auto& cells = index->cells();
        return std::any_of(cells.begin(), cells.end(), [](help_view::TutorialIndexCollectionViewCell* cell) {
            return cell->titleLabel()->text() == publishedTutorialTitle;
        });
    };
    ASSERT_TRUE(waitFor(listsPublished)) << "the index does not list the tutorial the cloud store publishes";
    QFile listed(home.filePath(countFile));
    ASSERT_TRUE(listed.open(QIODevice::WriteOnly)
        && listed.write(QByteArray::number(static_cast<qsizetype>(index->cells().size()))) > 0);
    listed.close();
    if (chosenIndex == 0) {
        writeScreenshots(app.window(), QStringLiteral("journey-tutorial-index"));
    }
    ASSERT_LT(static_cast<std::size_t>(chosenIndex), index->cells().size());
    help_view::TutorialIndexCollectionViewCell* cell = index->cells()[static_cast<std::size_t>(chosenIndex)];
    const std::string title = cell->titleLabel()->text().toStdString();
    const auto known = std::find_if(std::begin(tutorialProjects), std::end(tutorialProjects),
        [&title](const TutorialProject& tutorial) { return title == tutorial.title; });
    ASSERT_NE(known, std::end(tutorialProjects))
        << "the tutorial \"" << title << "\" is not one this journey knows what its page names";
    QTest::mouseClick(cell, Qt::LeftButton);

    // A tutorial with a project shows its description first, whose Continue opens it.
    help_view::TutorialDescriptionViewController* description = nullptr;
    const auto playerShown = [] {
        const auto player = help_view::FloatingViewController::current();
        return player != nullptr && player->tutorialId().has_value() && player->view()->isVisible();
    };
    ASSERT_TRUE(waitFor([&] {
        platform::ui::NavigationController* help = helpNavigation(app);
        description = help != nullptr
            ? dynamic_cast<help_view::TutorialDescriptionViewController*>(help->topViewController())
            : nullptr;
        return (description != nullptr && description->continueButton()->isVisible() && atRest())
            || (playerShown() && app.gallery().presentedViewController() == nullptr);
    })) << title
        << ": picking it in the index shows neither its description nor its page";
    if (known->projectCannotBeHad) {
        ASSERT_NE(description, nullptr) << title << ": a published tutorial shows its description first";
        const ExpectedFailureAlert openFailure("tutorial.open-failure.message");
        QTest::mouseClick(description->continueButton(), Qt::LeftButton);
        QMessageBox* alert = nullptr;
        ASSERT_TRUE(waitFor([&] { return (alert = visibleAlert()) != nullptr || playerShown(); }))
            << title << ": Continue shows neither an alert nor a page";
        ASSERT_NE(alert, nullptr) << title << ": its project cannot be had, yet it opened (" << whereItStands(app)
                                  << ")";
        EXPECT_EQ(alert->text().toStdString(), "The tutorial's project could not be opened.") << title;
        writeScreenshots(app.window(), QStringLiteral("journey-tutorial-project-not-had"));
        ASSERT_TRUE(answerAlert());
        EXPECT_EQ(app.navigation().topViewController(), &app.gallery()) << title << ": a project opened all the same";
        EXPECT_EQ(help_view::FloatingViewController::current(), nullptr) << title << ": its page shows all the same";
        return;
    }
    if (description != nullptr) {
        writeScreenshots(app.window(), QStringLiteral("journey-tutorial-description-%1").arg(chosenIndex + 1));
        QTest::mouseClick(description->continueButton(), Qt::LeftButton);
        // The editor that opens may show its own note on tutorials over the gallery; the help's screens are gone.
        const bool shown = waitFor([&] { return playerShown() && helpNavigation(app) == nullptr; });
        if (!shown) {
            writeScreenshots(app.window(), QStringLiteral("journey-tutorial-continued-%1").arg(chosenIndex + 1));
        }
        ASSERT_TRUE(shown) << title << ": Continue shows no page in the player (" << whereItStands(app) << ")";
    }

    const auto player = help_view::FloatingViewController::current();
    ASSERT_NE(player, nullptr);
    const std::string id = player->tutorialId()->toStdString();
    const std::optional<QString> page = playerPageText(*player);
    ASSERT_TRUE(page) << title << ": the player's page shows no text";

    if (known->namingSentence == nullptr) {
        EXPECT_EQ(description, nullptr) << title << ": a tutorial of a page only asks to continue";
        EXPECT_EQ(app.navigation().topViewController(), &app.gallery()) << title << ": it opens no project";
        writeScreenshots(app.window(), QStringLiteral("journey-tutorial-%1").arg(QString::fromStdString(id)));
        return;
    }
    EXPECT_TRUE(page->contains(QString::fromUtf8(known->namingSentence)))
        << title << ": its page no longer says \"" << known->namingSentence << "\"; it says:\n"
        << page->toStdString();
    composer_view::ComposerViewController* editor = app.readyEditor();
    ASSERT_NE(editor, nullptr) << title << ": Continue opens no project in the editor";
    std::multiset<std::string> layers;
    const model::CompositionDocument project = editor->viewModel()->document();
    for (const model::ComposedElement& layer : project.composition.composedElements) {
        layers.insert(kindOf(layer.element));
    }
    writeScreenshots(app.window(), QStringLiteral("journey-tutorial-%1").arg(QString::fromStdString(id)));
    EXPECT_EQ(layers, known->layers) << title << ": the tutorial's project holds " << describe(layers)
                                     << " where its page names " << describe(known->layers)
                                     << (layers.empty() ? ": the tutorial opened an empty project" : "");

    const std::optional<QString> backdropFile
        = sample_projects::SampleProjects::resourceBundle().path(QString::fromLatin1(known->backdrop), std::nullopt);
    ASSERT_TRUE(backdropFile) << known->backdrop << " is not among the sample resources";
    const QImage backdrop(*backdropFile);
    ASSERT_FALSE(backdrop.isNull()) << known->backdrop << " cannot be read";
    BackdropShare shown;
    const bool drawn
        = waitFor([&] { return showsItsLayers(shown = backdropShare(shownFrame(*editor), backdrop)); }, 60s);
    if (!drawn) {
        shownFrame(*editor).save(platform::testing::artifactPath(
            QStringLiteral("journey-tutorial-%1-canvas.png").arg(QString::fromStdString(id))));
    }
    if (shown.backdrop <= backdropAtLeast) {
        ADD_FAILURE() << "the " << title << " tutorial opened without its layers on the canvas: its backdrop picture "
                      << "shows on " << percent(shown.backdrop) << " % of the project's frame (at least "
                      << percent(backdropAtLeast) << " % expected); its layers: " << describeSpans(project);
    } else if (!drawn) {
        ADD_FAILURE() << "the " << title
                      << " tutorial opened without its drawing on the canvas: " << percent(shown.over)
                      << " % of the project's frame differs from its backdrop picture (at least "
                      << percent(overAtLeast) << " % expected); its layers: " << describeSpans(project);
    }
    reachEveryRow(*editor, title);
}

} // namespace
