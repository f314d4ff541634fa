#include <ComposedElementToolsView/ComposedElementToolsViewController.hpp>

#include "PersonMaskingWarning.hpp"
#include "ProjectValues.hpp"
#include "Sandbox.hpp"

#include <DocumentTestFixtures/RecordingDispatch.hpp>
#include <PersistentStore/ClipboardLayer.hpp>
#include <Worker/DocumentEdits.hpp>
#include <Worker/LayerSplit.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ClipboardLock.hpp>
#include <platform/testing/ForeignClipboardOwner.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Pasteboard.hpp>
#include <platform/ui/WindowHost.hpp>

#include <AppearanceScreenshots.hpp>
#include <SliderGestures.hpp>
#include <SettleEvents.hpp>

#include <Common/LocalizedString.hpp>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace composed_element_tools_view {
namespace {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;
using persistent_store_test::compositionOf;
using persistent_store_test::documentOf;
using persistent_store_test::layerOf;

// Delayed work that runs only when the test moves the clock on.
struct FakeClock {
    double now = 100;
    std::multimap<double, std::function<void()>> tasks;

    void after(std::chrono::milliseconds delay, std::function<void()> work)
    {
        tasks.emplace(now + static_cast<double>(delay.count()) / 1000, std::move(work));
    }
    void advance(double seconds)
    {
        const double until = now + seconds;
        while (!tasks.empty() && tasks.begin()->first <= until) {
            auto [time, work] = *tasks.begin();
            tasks.erase(tasks.begin());
            now = time;
            work();
        }
        now = until;
    }
};

model::ComposedElement videoLayer(float audioLevel = 0.8F)
{
    model::ComposedElement layer
        = layerOf(model::VideoElement(QUuid::createUuid(), { -960, -540, 1920, 1080 }, 150, QTransform()), 0);
    layer.audioLevel = audioLevel;
    return layer;
}
model::ComposedElement imageLayer()
{
    return layerOf(model::ImageElement(QUuid::createUuid(), { -200, -150, 400, 300 }), 0);
}
model::ComposedElement cameraLayer()
{
    return layerOf(model::CameraElement(QUuid::createUuid()), 0);
}

// The panel over an editor's view model of a stored project, with a pasteboard in memory, a fake camera and clock.
struct PanelStage {
    corvale_test::Sandbox sandbox;
    platform::ui::MemoryPasteboard board;
    document_test_fixtures::RecordingDispatch dispatch;
    FakeClock clock;
    bool segmentationSupported = true;
    bool maskingEnabled = true;
    bool cameraSegmentation = false;
    double frameRate = 30;
    int saves = 0;
    std::shared_ptr<ComposedElementPasteboard> pasteboard;
    std::shared_ptr<ComposedElementToolsViewController> panel;
    std::shared_ptr<composer_view_model::ComposerViewModel> viewModel;
    std::vector<ComposerState> states;
    platform::reactive::DisposeBag bag;

    platform::reactive::PublishSubject<composer_view_model::ComposerStateAction> editor;

    // The desktop's clipboard instead of the one in memory when `desktop` is given.
    PanelStage(bool simple, std::vector<model::ComposedElement> layers, std::optional<std::size_t> selected = 0,
        bool locked = false, std::int64_t playhead = 30, platform::ui::Pasteboard* desktop = nullptr)
    {
        platform::ui::Pasteboard& used = desktop != nullptr ? *desktop : board;
        pasteboard = std::make_shared<ComposedElementPasteboard>(LayerPasteboardServices { used, sandbox.store(),
            sandbox.directories(), dispatch, sandbox.path(QStringLiteral("tmp/ComposedElementPasteboard")),
            [] { return std::optional<std::int64_t>(); }, [] { return false; } });
        auto splitStore = std::make_shared<worker::MainQueueSplitElementStore>(
            [](const model::ComposedElement& layer) { return layer.element; });
        LayerPanelEnvironment environment { pasteboard, [this] { return segmentationSupported; },
            [this] { return maskingEnabled; }, [this] { return cameraSegmentation; },
            [this](bool on) { cameraSegmentation = on; }, [this] { return clock.now; },
            [this](double) { return frameRate; },
            [this](std::chrono::milliseconds delay, std::function<void()> work) { clock.after(delay, std::move(work)); },
            [this, splitStore](const model::CompositionDocument& document) {
                return worker::splittingSelectedComposedElement(document, dispatch, *splitStore);
            },
            [this](const model::CompositionDocument&) { ++saves; } };
        panel = std::make_shared<ComposedElementToolsViewController>(simple, environment);

        std::map<QUuid, model::DataLocator> locators;
        for (const model::ComposedElement& layer : layers) {
            if (layer.element.isVideoElement() || layer.element.isImageElement()) {
                const QString name = QStringLiteral("media.bin");
                sandbox.writeAsset(layer.element.id(), name, QByteArray("media"));
                locators.emplace(layer.element.id(), model::DataLocator::assetDirectoryFilename(name));
            }
        }
        const model::CompositionDocument document = documentOf(compositionOf(layers));
        model::CompositionDocument stored = sandbox.storedProject(sandbox.storeProject(document, locators, {}));
        stored.isLocked = locked;
        stored.playheadTick = playhead;
        if (selected) {
            stored = worker::selectingComposedElement(stored, stored.composition.composedElements.at(*selected).id);
        }
        auto streams = panel->stateObservables();
        streams.push_back(editor.asObservable());
        viewModel = composer_view_model::ComposerViewModel::create(composer_view_model::mainViewModelLabel,
            ComposerState { stored, ComposerStateMutation::editorReady, {}, {} }, streams,
            composer_view_model::ViewModelEnvironment { composer_view_model::mainQueueClock(),
                [](const model::CompositionDocument&) { } });
        viewModel->stateObservable().subscribe([this](const ComposerState& state) { states.push_back(state); })
            .disposed(bag);
        panel->setViewModel(viewModel);
        panel->refreshControls(viewModel->document());
    }

    const ComposedElementToolsViewController::Outlets& o() { return panel->outlets(); }
    model::CompositionDocument document() const { return viewModel->document(); }

    void settle() { platform::async::testing::settleEvents(); }
    void click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
};

struct RefreshCase {
    const char* name;
    std::vector<model::ComposedElement> layers;
    std::optional<std::size_t> selected;
    bool locked;
    bool maskingEnabled;
    bool segmentationSupported;
    bool audioShown;
    QString level;
    bool maskingShown;
    bool editing;
    bool copying;
    int advancedHeight;
};

TEST(ComposedElementToolsViewControllerTest, ControlsFollowTheSelectionTheLockAndTheSettings)
{
    const std::vector<RefreshCase> cases {
        { "nothing selected", { videoLayer() }, std::nullopt, false, true, true, false, "0%", false, false, false, 84 },
        { "locked", { videoLayer() }, 0, true, true, true, true, "80%", true, false, true, 150 },
        { "video at 0.8", { videoLayer() }, 0, false, true, true, true, "80%", true, true, true, 150 },
        { "video at 0.125", { videoLayer(0.125F) }, 0, false, true, true, true, "13%", true, true, true, 150 },
        { "video, masking off", { videoLayer() }, 0, false, false, true, true, "80%", false, true, true, 150 },
        { "image", { imageLayer() }, 0, false, true, true, false, "0%", false, true, true, 150 },
        { "image, no segmentation", { imageLayer() }, 0, false, true, false, false, "0%", false, true, true, 84 },
        { "camera", { cameraLayer() }, 0, false, true, true, false, "0%", true, true, true, 150 },
        { "text", { layerOf(persistent_store_test::textElementValue(), 0) }, 0, false, true, true, false, "0%", false,
            true, true, 84 },
    };
    for (const RefreshCase& c : cases) {
        PanelStage stage(false, c.layers, c.selected, c.locked);
        stage.maskingEnabled = c.maskingEnabled;
        stage.segmentationSupported = c.segmentationSupported;
        stage.panel->refreshControls(stage.document());
        const auto& o = stage.o();
        EXPECT_EQ(!o.audioLevelView->isHidden(), c.audioShown) << c.name;
        EXPECT_EQ(o.audioLevelLabel->text(), c.level) << c.name;
        EXPECT_EQ(!o.personMaskingView->isHidden(), c.maskingShown) << c.name;
        for (QWidget* control : { static_cast<QWidget*>(o.editCutButton), static_cast<QWidget*>(o.editDeleteButton),
                 static_cast<QWidget*>(o.editTrimButton), static_cast<QWidget*>(o.editSplitButton),
                 static_cast<QWidget*>(o.editSplitLabel) }) {
            EXPECT_EQ(control->isEnabled(), c.editing) << c.name;
        }
        EXPECT_EQ(o.editCopyButton->isEnabled(), c.copying) << c.name;
        EXPECT_FALSE(o.editPasteButton->isEnabled()) << c.name;
        EXPECT_EQ(stage.panel->panelHeight(stage.document()), c.advancedHeight) << c.name;
    }
}

TEST(ComposedElementToolsViewControllerTest, CopyThenPasteAddsALayerAndBlinksTheCopyButton)
{
    PanelStage stage(false, { videoLayer() });
    stage.click(stage.o().editCopyButton);
    EXPECT_TRUE(stage.board.contains(QString::fromLatin1(persistent_store::composedElementMimeType)));
    EXPECT_TRUE(stage.o().editCopyButton->isHidden());
    stage.clock.advance(0.125);
    EXPECT_FALSE(stage.o().editCopyButton->isHidden());
    stage.clock.advance(0.5);
    EXPECT_FALSE(stage.o().editCopyButton->isHidden());
    EXPECT_TRUE(stage.clock.tasks.empty());
    EXPECT_TRUE(stage.o().editPasteButton->isEnabled());

    stage.click(stage.o().editPasteButton);
    EXPECT_EQ(stage.document().composition.composedElements.size(), 2u);
    EXPECT_EQ(stage.states.back().lastMutation, ComposerStateMutation::addAsset);
}

TEST(ComposedElementToolsViewControllerTest, CutDeletesOnlyAfterACompleteCopy)
{
    PanelStage stage(false, { videoLayer(), imageLayer() });
    stage.click(stage.o().editCutButton);
    EXPECT_EQ(stage.document().composition.composedElements.size(), 1u);
    EXPECT_EQ(stage.states.back().lastMutation, ComposerStateMutation::deleteSelectedElement);

    // A copy that cannot be made: nothing deleted, nothing blinks, the pasteboard is empty.
    PanelStage failing(false, { videoLayer() });
    QDir(failing.sandbox.path(QStringLiteral("Application Support/Assets"))).removeRecursively();
    failing.click(failing.o().editCutButton);
    EXPECT_EQ(failing.document().composition.composedElements.size(), 1u);
    EXPECT_FALSE(failing.o().editCutButton->isHidden());
    EXPECT_TRUE(failing.board.types().isEmpty());
    // A failed copy still blinks its button and leaves paste off.
    failing.click(failing.o().editCopyButton);
    EXPECT_TRUE(failing.o().editCopyButton->isHidden());
    EXPECT_TRUE(failing.board.types().isEmpty());
    EXPECT_FALSE(failing.o().editPasteButton->isEnabled());
    failing.clock.advance(1);
    EXPECT_FALSE(failing.o().editCopyButton->isHidden());
}

TEST(ComposedElementToolsViewControllerTest, RefreshesNeverAskAClipboardOwnerThatDoesNotAnswer)
{
    const platform::testing::ClipboardLock clipboardLock;
    PanelStage stage(false, { videoLayer(), imageLayer() }, 0, false, 30, &platform::ui::systemPasteboard());
    QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::changed);
    // A program that copied a picture and then hung.
    platform::testing::ForeignClipboardOwner hung({ QString::fromLatin1(platform::ui::Pasteboard::pngType) },
        platform::testing::ForeignClipboardOwner::Answers::never);
    ASSERT_TRUE(hung.ownsClipboard());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changes.isEmpty(); }, 60000));

    // The owner may be asked once for each change of the clipboard the editor hears of, never for a refresh.
    const int changesBefore = static_cast<int>(changes.count());
    const int requestsBefore = hung.serveRequests();
    for (const model::ComposedElement& layer : stage.document().composition.composedElements) {
        for (const ComposerStateMutation mutation : { ComposerStateMutation::composedElementSelected,
                 ComposerStateMutation::composedElementPropertyModified }) {
            stage.editor.onNext(
                composer_view_model::ComposerStateAction { [id = layer.id, mutation](const ComposerState& state) {
                    return std::optional(
                        ComposerState { worker::selectingComposedElement(state.document, id), mutation, {}, {} });
                } });
            stage.settle();
        }
    }
    EXPECT_LE(hung.serveRequests() - requestsBefore, static_cast<int>(changes.count()) - changesBefore);
    EXPECT_FALSE(stage.o().editPasteButton->isEnabled()) << "nothing is known of what it offers";
}

// A picture another program copied, as PNG bytes.
QByteArray copiedPicture()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// The panel over the desktop's clipboard, which another program took with a picture; once its types are known here
// the Paste button is on.
struct ForeignPasteStage {
    const platform::testing::ClipboardLock clipboardLock;
    PanelStage stage { false, { videoLayer() }, 0, false, 30, &platform::ui::systemPasteboard() };
    platform::testing::ForeignClipboardOwner owner { std::map<QString, QByteArray> {
        { QString::fromLatin1(platform::ui::Pasteboard::pngType), copiedPicture() } } };

    ForeignPasteStage()
    {
        // Types still kept from an earlier owner do not count: this one must have been asked.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                const bool offered = stage.pasteboard->canPaste();
                return owner.serveRequests() > 0 && offered;
            },
            60000))
            << "the types of the other program's copy never came";
        stage.panel->refreshControls(stage.document());
    }

    std::size_t layerCount() const { return stage.document().composition.composedElements.size(); }
};

TEST(ComposedElementToolsViewControllerTest, AnotherProgramsPictureIsPastedWhenItAnswersAndOnlyTheLatestPasteCounts)
{
    ForeignPasteStage foreign;
    PanelStage& stage = foreign.stage;
    ASSERT_TRUE(stage.o().editPasteButton->isEnabled());
    stage.click(stage.o().editPasteButton);
    EXPECT_EQ(foreign.layerCount(), 1u) << "pasted before the owner sent anything";
    // Ctrl+V before the first paste has come: that first one is dropped.
    const QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(stage.panel->handleKey(paste));
    stage.settle();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            foreign.owner.serveRequests();
            return foreign.layerCount() > 1;
        },
        60000))
        << "the picture the owner sent was never pasted";
    QTest::qWait(100);
    foreign.owner.serveRequests();
    stage.settle();
    ASSERT_EQ(foreign.layerCount(), 2u) << "a paste given up for a later one was pasted too";
    const model::CompositionDocument document = stage.document();
    ASSERT_TRUE(document.selectedComposedElement);
    const model::ComposedElement& pasted = *document.selectedComposedElement;
    ASSERT_TRUE(pasted.element.isImageElement());
    EXPECT_EQ(pasted.element.imageElement()->bounds.size(), QSizeF(64, 48));
    EXPECT_EQ(stage.states.back().lastMutation, ComposerStateMutation::addAsset);
    // The bound passes after the answer: nobody is told anything.
    stage.clock.advance(std::chrono::duration<double>(ComposedElementToolsViewController::pasteAnswerWait).count());
    EXPECT_EQ(stage.panel->pasteAlert(), nullptr);
}

TEST(ComposedElementToolsViewControllerTest, APasteTheClipboardOwnerNeverSendsKeepsTheWindowAnsweringAndTellsTheUser)
{
    ForeignPasteStage foreign;
    PanelStage& stage = foreign.stage;
    ASSERT_TRUE(stage.o().editPasteButton->isEnabled());
    // It told which types it offers, then stopped.
    foreign.owner.hang();
    int turns = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&turns] { ++turns; });
    heartbeat.start(10);

    QElapsedTimer clock;
    clock.start();
    stage.click(stage.o().editPasteButton);
    EXPECT_TRUE(stage.panel->handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier)));
    stage.settle();
    EXPECT_LT(clock.elapsed(), 1000) << "Paste and Ctrl+V waited on the owner";
    const int turnsBefore = turns;
    EXPECT_TRUE(QTest::qWaitFor([&] { return turns >= turnsBefore + 10; }, 1000)) << "the event loop stopped";

    const double bound = std::chrono::duration<double>(ComposedElementToolsViewController::pasteAnswerWait).count();
    stage.clock.advance(bound - 0.01);
    EXPECT_EQ(stage.panel->pasteAlert(), nullptr) << "told before the bound";
    stage.clock.advance(0.02);
    QMessageBox* alert = stage.panel->pasteAlert();
    ASSERT_NE(alert, nullptr) << "the user is never told that the clipboard's owner does not answer";
    EXPECT_EQ(alert->text(), common::localizedString(QStringLiteral("editor.paste-not-answered.message")));
    EXPECT_NE(alert->text(), QStringLiteral("editor.paste-not-answered.message"));
    EXPECT_EQ(foreign.layerCount(), 1u);
    alert->close();
}

TEST(ComposedElementToolsViewControllerTest, ThisProgramsOwnClipboardPastesAtOnce)
{
    const platform::testing::ClipboardLock clipboardLock;
    PanelStage stage(false, { videoLayer() }, 0, false, 30, &platform::ui::systemPasteboard());
    stage.click(stage.o().editCopyButton);
    stage.clock.advance(1);
    ASSERT_TRUE(stage.o().editPasteButton->isEnabled());
    stage.click(stage.o().editPasteButton);
    EXPECT_EQ(stage.document().composition.composedElements.size(), 2u);
    EXPECT_TRUE(stage.clock.tasks.empty()) << "a paste of this program's own layer waited for an answer";
}

TEST(ComposedElementToolsViewControllerTest, LockedProjectsTakeNoPasteAndNoAudioChange)
{
    PanelStage stage(false, { videoLayer() }, 0, true);
    stage.board.setImage(QImage(4, 4, QImage::Format_ARGB32));
    stage.panel->refreshControls(stage.document());
    EXPECT_FALSE(stage.o().editPasteButton->isEnabled());
    const std::size_t before = stage.states.size();
    stage.o().editPasteButton->setEnabled(true);
    stage.click(stage.o().editPasteButton);
    EXPECT_EQ(stage.states.size(), before);
    EXPECT_EQ(stage.document().composition.composedElements.size(), 1u);
}

TEST(ComposedElementToolsViewControllerTest, TheAudioSliderChangesOnlyForNewValues)
{
    PanelStage stage(false, { videoLayer(0.5F) });
    platform::ui::Slider& slider = *stage.o().audioLevelSlider;
    const QPoint at = platform::ui::test_support::handleCenter(slider);
    platform::ui::test_support::press(slider, at);
    platform::ui::test_support::release(slider, at);
    stage.settle();
    std::vector<ComposerStateMutation> kinds;
    for (const ComposerState& state : stage.states) {
        kinds.push_back(state.lastMutation);
    }
    // Touch down and up still make their states; the unchanged value makes none.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ComposerStateMutation::composedElementPropertyModified), 0);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ComposerStateMutation::provisional), 2);
    EXPECT_FALSE(stage.viewModel->state().hasScratchState());

    platform::ui::test_support::press(slider, at);
    platform::ui::test_support::moveTo(slider, QPoint(slider.width() - 2, at.y()));
    platform::ui::test_support::release(slider, QPoint(slider.width() - 2, at.y()));
    stage.settle();
    EXPECT_GT(stage.document().selectedComposedElement->audioLevel, 0.9F);
    EXPECT_FALSE(stage.viewModel->state().hasScratchState());
}

TEST(ComposedElementToolsViewControllerTest, ANewViewModelReplacesTheEarlierOne)
{
    PanelStage stage(false, { videoLayer(0.25F) });
    PanelStage other(false, { videoLayer(0.75F) });
    stage.panel->setViewModel(other.viewModel);
    other.editor.onNext(composer_view_model::ComposerStateAction { [](const ComposerState& state) {
        return std::optional(ComposerState { state.document, ComposerStateMutation::composedElementSelected, {}, {} });
    } });
    stage.settle();
    EXPECT_EQ(stage.o().audioLevelLabel->text(), QStringLiteral("75%"));
    // The first view model's states no longer reach the panel.
    stage.editor.onNext(composer_view_model::ComposerStateAction { [](const ComposerState& state) {
        return std::optional(ComposerState { state.document, ComposerStateMutation::composedElementSelected, {}, {} });
    } });
    stage.settle();
    EXPECT_EQ(stage.o().audioLevelLabel->text(), QStringLiteral("75%"));
}

struct EditCase {
    const char* name;
    std::int64_t playhead;
    bool keyframes;
    bool changes;
};

TEST(ComposedElementToolsViewControllerTest, TrimAndSplitCutOnlyInsideASegmentedLayer)
{
    // The layer runs from tick 0 to 90.
    const std::vector<EditCase> cases {
        { "inside", 30, false, true },
        { "first tick", 0, false, false },
        { "at the end", 90, false, false },
        { "after the end", 120, false, false },
        { "keyframes", 30, true, false },
    };
    for (const EditCase& c : cases) {
        for (const bool trim : { true, false }) {
            model::ComposedElement layer = videoLayer();
            if (c.keyframes) {
                layer.renderingModel = persistent_store_test::keyframeMotion();
            }
            PanelStage stage(false, { layer }, 0, false, c.playhead);
            stage.click(trim ? stage.o().editTrimButton : stage.o().editSplitButton);
            const auto after = stage.document().composition.composedElements;
            const std::size_t expected = c.changes && !trim ? 2u : 1u;
            EXPECT_EQ(after.size(), expected) << c.name << (trim ? " trim" : " split");
            if (trim) {
                EXPECT_EQ(after.front().duration() != layer.duration(), c.changes) << c.name;
            } else {
                EXPECT_EQ(stage.saves, c.changes ? 1 : 0) << c.name;
            }
        }
    }
}

TEST(ComposedElementToolsViewControllerTest, SlowCameraFramesAfterSwitchingMaskingOnBringTheWarning)
{
    PanelStage stage(false, { cameraLayer(), cameraLayer() });
    stage.frameRate = 12;
    ASSERT_FALSE(stage.o().personMaskingView->isHidden());
    stage.click(stage.o().personMaskingSwitch);
    EXPECT_TRUE(stage.cameraSegmentation);
    ASSERT_EQ(stage.clock.tasks.size(), 1u);
    stage.clock.advance(1.9);
    EXPECT_EQ(stage.panel->warningAlert(), nullptr);
    stage.clock.advance(0.2);
    QMessageBox* warning = stage.panel->warningAlert();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->windowTitle(), QStringLiteral("Warning!"));
    EXPECT_EQ(warning->text(), personMaskingWarningMessage);
    EXPECT_EQ(personMaskingWarningMessage.size(), 224);
    ASSERT_EQ(warning->buttons().size(), 1);
    EXPECT_EQ(warning->buttons().front()->text(), QStringLiteral("OK"));
    warning->close();
}

TEST(ComposedElementToolsViewControllerTest, SwitchingMaskingOffWithinTwoSecondsCancelsTheCheck)
{
    PanelStage stage(false, { cameraLayer() });
    stage.frameRate = 5;
    stage.click(stage.o().personMaskingSwitch);
    stage.clock.advance(1);
    stage.click(stage.o().personMaskingSwitch);
    EXPECT_FALSE(stage.cameraSegmentation);
    stage.clock.advance(2);
    EXPECT_EQ(stage.panel->warningAlert(), nullptr);

    // Off and on again: only the latest check fires, once.
    stage.click(stage.o().personMaskingSwitch);
    stage.clock.advance(1);
    stage.click(stage.o().personMaskingSwitch);
    stage.clock.advance(0.5);
    stage.click(stage.o().personMaskingSwitch);
    stage.clock.advance(1.6);
    EXPECT_EQ(stage.panel->warningAlert(), nullptr);
    stage.clock.advance(0.5);
    ASSERT_NE(stage.panel->warningAlert(), nullptr);
    stage.panel->warningAlert()->close();
}

// A host screen with the editor's lower tool bar as the anchor.
struct HostStage {
    std::shared_ptr<platform::ui::ViewController> host = std::make_shared<platform::ui::ViewController>();
    platform::ui::WindowHost window;
    QWidget* toolbar = nullptr;
    QWidget* outside = nullptr;

    HostStage()
    {
        QWidget* root = host->view();
        toolbar = new QWidget(root);
        toolbar->setGeometry(0, 520, 800, 80);
        outside = new QWidget(root);
        outside->setGeometry(0, 0, 800, 300);
        window.resize(800, 600);
        window.setRootViewController(host);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
    }
};

bool idle()
{
    return platform::async::MainQueue::runUntil([] {
        QApplication::processEvents();
        return platform::ui::Animator::runningCount() == 0;
    }, std::chrono::milliseconds(10000));
}

TEST(ComposedElementToolsViewControllerTest, ShowsAboveTheToolbarAndGoesOnATouchOutside)
{
    PanelStage stage(false, { videoLayer() });
    HostStage host;
    stage.panel->show(*host.host, host.toolbar, host.toolbar);
    ASSERT_TRUE(idle());
    EXPECT_TRUE(stage.panel->isVisible());
    const QRect frame = stage.panel->view()->geometry();
    EXPECT_EQ(frame.bottom() + 1, 520 - 8);
    EXPECT_EQ(frame.width(), 348);
    EXPECT_EQ(frame.height(), 150);
    EXPECT_LE(std::abs(frame.center().x() - 400), 2);
    stage.panel->show(*host.host, host.toolbar, host.toolbar);
    EXPECT_EQ(stage.panel->view()->geometry(), frame);

    QTest::mouseClick(host.window.windowHandle(), Qt::LeftButton, {}, QPoint(400, 100));
    ASSERT_TRUE(idle());
    EXPECT_FALSE(stage.panel->isVisible());
    EXPECT_EQ(stage.panel->parentViewController(), nullptr);
    EXPECT_FALSE(stage.panel->view()->isVisible());
    bool fulfilled = false;
    stage.panel->hide().then([&] { fulfilled = true; });
    stage.settle();
    EXPECT_TRUE(fulfilled);
}

TEST(ComposedElementToolsViewControllerTest, AnInterruptedSlideOutStillDetachesAndFulfils)
{
    PanelStage stage(true, { videoLayer() });
    HostStage host;
    stage.panel->show(*host.host, host.toolbar, host.toolbar);
    ASSERT_TRUE(idle());
    bool fulfilled = false;
    stage.panel->hide().then([&] { fulfilled = true; });
    stage.settle();
    // Something else takes over the panel's animation before it ends.
    platform::ui::Animator::animate(platform::ui::Timing { std::chrono::milliseconds(10), platform::ui::Easing::linear, {}, {} },
        [](double) { }, {}, stage.panel.get());
    ASSERT_TRUE(idle());
    stage.settle();
    EXPECT_TRUE(fulfilled);
    EXPECT_EQ(stage.panel->parentViewController(), nullptr);
}

TEST(ComposedElementToolsViewControllerTest, MovingOrTrimmingTheLayerOnTheTimelineClosesThePanel)
{
    PanelStage stage(false, { videoLayer() });
    HostStage host;
    stage.panel->show(*host.host, host.toolbar, host.toolbar);
    ASSERT_TRUE(idle());
    stage.editor.onNext(composer_view_model::ComposerStateAction { [](const ComposerState& state) {
        return std::optional(ComposerState { state.document, ComposerStateMutation::composedElementMoved, {}, {} });
    } });
    stage.settle();
    ASSERT_TRUE(idle());
    EXPECT_FALSE(stage.panel->isVisible());
}

TEST(ComposedElementToolsViewControllerTest, KeysCopyPasteCutDeleteAndClose)
{
    PanelStage stage(false, { videoLayer(), imageLayer() });
    HostStage host;
    stage.panel->show(*host.host, host.toolbar, host.toolbar);
    ASSERT_TRUE(idle());
    QWidget* panel = stage.panel->view();
    const auto key = [&](int code, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(panel, static_cast<Qt::Key>(code), modifiers);
        stage.settle();
    };
    key(Qt::Key_C, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(stage.document().composition.composedElements.size(), 3u);
    key(Qt::Key_Delete);
    EXPECT_EQ(stage.document().composition.composedElements.size(), 2u);
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(stage.document().composition.composedElements.size(), 1u);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(stage.document().composition.composedElements.size(), 2u);
    key(Qt::Key_Escape);
    ASSERT_TRUE(idle());
    EXPECT_FALSE(stage.panel->isVisible());
}

struct ShotCase {
    const char* name;
    bool simple;
    std::function<model::ComposedElement()> layer;
};

TEST(ComposedElementToolsViewControllerTest, Screenshots)
{
    const std::vector<ShotCase> cases {
        { "layer-panel-advanced-video", false, [] { return videoLayer(); } },
        { "layer-panel-advanced-camera", false, cameraLayer },
        { "layer-panel-advanced-image", false, imageLayer },
        { "layer-panel-simple-video", true, [] { return videoLayer(); } },
        { "layer-panel-simple-camera", true, cameraLayer },
        { "layer-panel-simple-image", true, imageLayer },
    };
    for (const ShotCase& c : cases) {
        for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
            const platform::ui::testing::AppearanceScope scope(appearance);
            PanelStage stage(c.simple, { c.layer() });
            HostStage host;
            stage.panel->show(*host.host, host.toolbar, host.toolbar);
            ASSERT_TRUE(idle());
            stage.panel->refreshControls(stage.document());
            ASSERT_TRUE(idle());
            const bool light = appearance == platform::ui::Appearance::light;
            host.window.grab().save(platform::testing::artifactPath(
                QString::fromLatin1(c.name) + (light ? QStringLiteral("-light.png") : QStringLiteral("-dark.png"))));
            if (QString::fromLatin1(c.name) == QStringLiteral("layer-panel-advanced-camera")) {
                stage.frameRate = 10;
                stage.click(stage.o().personMaskingSwitch);
                stage.clock.advance(2.1);
                ASSERT_NE(stage.panel->warningAlert(), nullptr);
                stage.settle();
                stage.panel->warningAlert()->grab().save(platform::testing::artifactPath(
                    light ? QStringLiteral("layer-panel-warning-light.png") : QStringLiteral("layer-panel-warning-dark.png")));
                stage.panel->warningAlert()->close();
            }
        }
    }
}

} // namespace
} // namespace composed_element_tools_view

namespace composed_element_tools_view {
namespace {

QRect frameIn(const QWidget& widget, const QWidget& panel)
{
    return QRect(widget.mapTo(&panel, QPoint(0, 0)), widget.size());
}

// Where the user meets the panel: the simple style fills the editor's strip under the timeline (54 points high, 108
// in a narrow window), the advanced style floats above the lower tool bar at its own size.
struct FitCase {
    const char* name;
    bool simple;
    QSize strip;
    std::function<model::ComposedElement()> layer;
};

TEST(ComposedElementToolsViewControllerTest, EveryControlShowsWholeInsideThePanelBelowNoOtherControl)
{
    const std::vector<FitCase> cases {
        { "simple video, wide", true, { 1024, 54 }, [] { return videoLayer(); } },
        { "simple video, full HD", true, { 1920, 54 }, [] { return videoLayer(); } },
        { "simple camera", true, { 1024, 54 }, cameraLayer },
        { "simple video, narrow", true, { 420, 108 }, [] { return videoLayer(); } },
        { "advanced video", false, {}, [] { return videoLayer(); } },
        { "advanced camera", false, {}, cameraLayer },
        { "advanced image", false, {}, imageLayer },
    };
    for (const FitCase& c : cases) {
        PanelStage stage(c.simple, { c.layer() });
        QWidget strip;
        QWidget* panel = stage.panel->view();
        HostStage host;
        if (c.simple) {
            strip.resize(c.strip);
            panel->setParent(&strip);
            panel->setGeometry(strip.rect());
            strip.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip, 20000));
        } else {
            stage.panel->show(*host.host, host.toolbar, host.toolbar);
        }
        ASSERT_TRUE(idle());
        stage.panel->refreshControls(stage.document());
        ASSERT_TRUE(idle());
        const auto& o = stage.o();
        const QRect bounds = panel->rect();
        const std::pair<platform::ui::Button*, QLabel*> columns[] = { { o.editCutButton, o.editCutLabel },
            { o.editCopyButton, o.editCopyLabel }, { o.editPasteButton, o.editPasteLabel },
            { o.editDeleteButton, o.editDeleteLabel }, { o.editTrimButton, o.editTrimLabel },
            { o.editSplitButton, o.editSplitLabel } };
        for (const auto& [button, label] : columns) {
            const QRect icon = frameIn(*button, *panel);
            const QRect title = frameIn(*label, *panel);
            EXPECT_GE(title.top(), icon.bottom() + 1) << c.name << ": " << label->text().toStdString();
            EXPECT_TRUE(bounds.contains(icon)) << c.name << ": " << label->text().toStdString();
            EXPECT_TRUE(bounds.contains(title)) << c.name << ": " << label->text().toStdString();
        }
        std::vector<QLabel*> texts { o.editCutLabel, o.editCopyLabel, o.editPasteLabel, o.editDeleteLabel,
            o.editTrimLabel, o.editSplitLabel, o.audioLevelGroupLabel, o.audioLevelLabel };
        if (o.personMaskingView->isVisibleTo(panel)) {
            texts.push_back(o.personMaskingGroupLabel);
        }
        for (const QLabel* label : texts) {
            const QFontMetrics metrics(label->font());
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width())
                << c.name << ": " << label->text().toStdString();
            EXPECT_GE(label->contentsRect().height(), metrics.height()) << c.name << ": " << label->text().toStdString();
        }
        // The audio level of a video layer can be reached.
        if (c.layer().element.isVideoElement()) {
            ASSERT_TRUE(o.audioLevelSlider->isVisibleTo(panel)) << c.name;
            EXPECT_TRUE(bounds.contains(frameIn(*o.audioLevelSlider, *panel))) << c.name;
            EXPECT_TRUE(bounds.contains(frameIn(*o.audioLevelGroupLabel, *panel))) << c.name;
            EXPECT_GE(frameIn(*o.audioLevelSlider, *panel).top(), frameIn(*o.audioLevelGroupLabel, *panel).bottom() + 1)
                << c.name;
        }
        if (o.personMaskingView->isVisibleTo(panel)) {
            EXPECT_TRUE(bounds.contains(frameIn(*o.personMaskingSwitch, *panel))) << c.name;
        }
        if (c.simple) {
            panel->setParent(nullptr);
        }
    }
}

} // namespace
} // namespace composed_element_tools_view
