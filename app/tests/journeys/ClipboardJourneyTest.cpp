// Another program holds the desktop's clipboard with a picture it copied. While it answers, Ctrl+V pastes the
// picture; once it has stopped answering, the Paste button, Ctrl+V, the editor's Back to the gallery and a project's
// deletion each leave the window answering, and the user is told that the paste did not come. A layer copied in
// the editor pastes at once.
#include "Journey.hpp"

#include <AppFeature/MainNavigationController.hpp>
#include <Common/LocalizedString.hpp>
#include <ComposedElementToolsView/ComposedElementToolsViewController.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/ComposerViewController.hpp>
#include <GalleryView/GalleryCollectionViewCell.hpp>
#include <GalleryView/GalleryCollectionViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <Model/CompositionDocument.hpp>

#include <platform/testing/ClipboardLock.hpp>
#include <platform/testing/ForeignClipboardOwner.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/Pasteboard.hpp>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using namespace journeys;
using composer_view::ComposerViewController;

const char* const notAnswered = "editor.paste-not-answered.message";

// The longest time the event loop went without turning since it was made or restarted, as a timer that fires every
// 10 ms sees it.
class LoopGaps {
public:
    LoopGaps()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { longest_ = std::max(longest_, sinceLast_.restart()); });
        restart();
        timer_.start(10);
    }

    void restart()
    {
        sinceLast_.start();
        longest_ = 0;
    }
    // Including the time since the last turn.
    [[nodiscard]] qint64 longest() const { return std::max(longest_, sinceLast_.elapsed()); }

private:
    QTimer timer_;
    QElapsedTimer sinceLast_;
    qint64 longest_ = 0;
};

QByteArray pngOf(QColor color)
{
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

std::size_t layerCount(const ComposerViewController& editor)
{
    return editor.viewModel()->document().composition.composedElements.size();
}

QUuid selectedLayerId(const ComposerViewController& editor)
{
    const auto& selected = editor.viewModel()->document().selectedComposedElement;
    return selected ? selected->id : QUuid();
}

// Runs the events for a second: the window must answer throughout.
::testing::AssertionResult answeredThroughout(LoopGaps& gaps, const char* step)
{
    QTest::qWait(1000);
    if (gaps.longest() < 1000) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << step << " stopped the window for " << gaps.longest() << " ms";
}

// The alert that the clipboard's owner does not answer, once it shows within the bound and a margin, answered.
bool userToldOnce(const ComposerViewController& editor)
{
    const QString english = common::localizedString(notAnswered);
    const auto limit = composed_element_tools_view::ComposedElementToolsViewController::pasteAnswerWait + 10s;
    if (!waitFor([&] { return visibleAlert() != nullptr && visibleAlert()->text() == english; }, limit)) {
        ADD_FAILURE() << "the user is not told that the program holding the clipboard does not answer";
        return false;
    }
    const bool answered = answerAlert();
    EXPECT_TRUE(answered) << "the alert does not go";
    EXPECT_EQ(layerCount(editor), 1u) << "something was pasted from the owner that does not answer";
    return answered;
}

TEST(ClipboardJourney, AProgramHoldingTheClipboardThatStopsAnsweringNeverStopsTheWindow)
{
    const platform::testing::ClipboardLock clipboardLock;
    const QString png = QString::fromLatin1(platform::ui::Pasteboard::pngType);
    platform::testing::ForeignClipboardOwner owner(std::map<QString, QByteArray> { { png, pngOf(Qt::green) } });
    ASSERT_TRUE(owner.ownsClipboard());
    RunningJourneyApp app;
    ASSERT_TRUE(waitFor([&] {
        const bool offered = platform::ui::systemPasteboard().contains(png);
        return owner.serveRequests() > 0 && offered;
    })) << "the types of the other program's copy never came";
    ComposerViewController* editor = app.newProject();
    ASSERT_NE(editor, nullptr);

    // While it answers, Ctrl+V pastes its picture.
    platform::testing::keyClickActive(editor->view(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] {
        owner.serveRequests();
        return layerCount(*editor) == 1;
    })) << "Ctrl+V does not paste the picture the other program copied";
    EXPECT_EQ(kindOf(editor->viewModel()->document().composition.composedElements.front().element), "picture");

    // Then it stops, as a program that hangs.
    owner.hang();
    LoopGaps gaps;
    {
        const ExpectedFailureAlert told(notAnswered);
        platform::testing::keyClickActive(editor->view(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(answeredThroughout(gaps, "Ctrl+V"));
        userToldOnce(*editor);
    }
    {
        platform::ui::Button* paste = editor->composedElementToolsViewController().outlets().editPasteButton;
        ASSERT_TRUE(paste->isVisible() && paste->isEnabled()) << "the Paste button is not there to click";
        const ExpectedFailureAlert told(notAnswered);
        gaps.restart();
        QTest::mouseClick(paste, Qt::LeftButton);
        EXPECT_TRUE(answeredThroughout(gaps, "the Paste button"));
        userToldOnce(*editor);
    }

    // This program's own copy pastes at once: nobody is asked.
    platform::testing::keyClickActive(editor->view(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !owner.ownsClipboard(); })) << "Ctrl+C does not copy the layer";
    const QUuid copied = selectedLayerId(*editor);
    platform::testing::keyClickActive(editor->view(), Qt::Key_V, Qt::ControlModifier);
    // Pasted at the playhead into the copied layer's row, in its place.
    EXPECT_TRUE(waitFor([&] { return selectedLayerId(*editor) != copied; }, 1s))
        << "Ctrl+V does not paste the copied layer";

    // Another program that stops answering takes the clipboard again. The gallery's return sweeps the store,
    // sparing the layer on the clipboard: only this program's own can be one, so that program is not asked.
    platform::testing::ForeignClipboardOwner stopped({ png }, platform::testing::ForeignClipboardOwner::Answers::never);
    ASSERT_TRUE(stopped.ownsClipboard());
    platform::ui::Button* back = editor->upperToolViewController().backButton();
    ASSERT_TRUE(waitFor([&] { return back->isVisible() && back->isEnabled(); })) << "the editor shows no Back button";
    gaps.restart();
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_TRUE(answeredThroughout(gaps, "Back to the gallery"));
    gallery_view::GalleryCollectionViewController& cards = app.gallery().galleryCollectionViewController();
    ASSERT_TRUE(waitFor([&] {
        return app.navigation().topViewController() == &app.gallery() && cards.cellForItem(0) != nullptr
            && platform::ui::Animator::runningCount() == 0;
    })) << "Back does not show the project's card in the gallery";
    EXPECT_LT(gaps.longest(), 1000) << "Back to the gallery stopped the window for " << gaps.longest() << " ms";

    // So does a project's deletion.
    const std::vector<model::GalleryDocument>& shown = cards.filteredDocuments();
    const auto project = std::find_if(
        shown.begin(), shown.end(), [](const model::GalleryDocument& document) { return !document.isTutorial; });
    ASSERT_NE(project, shown.end()) << "the gallery does not show the project";
    const std::size_t projects = shown.size();
    // The arrow keys select the project's card: the first press the first card.
    for (auto card = shown.begin(); card <= project; ++card) {
        platform::testing::keyClickActive(cards.scrollArea(), Qt::Key_Right);
    }
    platform::testing::keyClickActive(cards.scrollArea(), Qt::Key_Delete);
    gaps.restart();
    ASSERT_TRUE(clickButtonWhenShown(common::localizedString(QStringLiteral("action.delete.button"))))
        << "Delete asks nothing";
    EXPECT_TRUE(answeredThroughout(gaps, "Deleting the project"));
    EXPECT_TRUE(waitFor([&] { return cards.filteredDocuments().size() == projects - 1; }))
        << "the project is not deleted";
    EXPECT_LT(gaps.longest(), 1000) << "deleting the project stopped the window for " << gaps.longest() << " ms";
}

} // namespace
