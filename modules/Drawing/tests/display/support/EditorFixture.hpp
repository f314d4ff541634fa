#pragma once

// A drawing editor on screen over a generated sequence stored in the shared store, with playback on a display
// link that ticks when told.
#include "../../DocumentFixtures.hpp"

#include <Drawing/DocumentEditing.hpp>
#include <Drawing/DrawingElements.hpp>
#include <Drawing/DrawingStoreData.hpp>
#include <Drawing/DrawingViewController.hpp>

#include <AppSettings/AppSettings.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <WorkerServices/StoreSources.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/WindowHost.hpp>

#include <AppearanceScreenshots.hpp>
#include <GestureDriving.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

namespace drawing_test {

using namespace drawing;
using persistent_store::PersistentStore;
using platform::ui::Appearance;

// Playback ticks when the test says so.
class ManualDisplayLink final : public metal_globals::DisplayLink {
public:
    explicit ManualDisplayLink(ManualDisplayLink** live)
        : live_(live)
    {
        *live_ = this;
    }
    ~ManualDisplayLink() override
    {
        if (*live_ == this) {
            *live_ = nullptr;
        }
    }
    void setCallback(Callback callback) override { callback_ = std::move(callback); }
    void setPreferredFramesPerSecond(int framesPerSecond) override { framesPerSecond_ = framesPerSecond; }
    void setPaused(bool paused) override { paused_ = paused; }
    bool isPaused() const override { return paused_; }
    void invalidate() override { invalidated_ = true; }
    double targetTimestamp() const override { return 0; }

    void tick()
    {
        if (!paused_ && !invalidated_ && callback_) {
            callback_(*this);
        }
    }
    int framesPerSecond() const { return framesPerSecond_; }

private:
    ManualDisplayLink** live_;
    Callback callback_;
    int framesPerSecond_ = 0;
    bool paused_ = true;
    bool invalidated_ = false;
};

class EditorFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { worker_services::installStoreSources(PersistentStore::shared()); }

    void SetUp() override { app_settings::AppSettings::shared().setAdvancedDrawingToolsEnabled(false); }

    // A stored sequence of `count` frames, the first one selected.
    static model::DrawingSequenceDocument storedDocument(int count = 5)
    {
        auto& store = PersistentStore::shared();
        auto sequence = store.newDrawingSequence(store.mainStoreIdentifier());
        while (static_cast<int>(sequence.drawings.size()) < count) {
            sequence.drawings.push_back(store.newDrawing(store.mainStoreIdentifier()));
        }
        for (auto& drawing : sequence.drawings) {
            drawing.elements = Wrappers {};
        }
        auto document = *store.drawingSequenceDocument(sequence, true);
        document.drawingSequence = sequence;
        document.selectedDrawingIndex = 0;
        document.ghostBefore = 0;
        document.ghostAfter = 0;
        document.selectedTool = model::DrawingToolType::brush;
        document.brushSize = 6;
        store.updateDrawingSequenceDocument(document, drawingStoreDataProvider(), std::nullopt);
        return document;
    }

    static std::size_t storedElementCount(const model::Drawing& drawing)
    {
        auto stored = drawing;
        stored.elements.reset();
        return elementsOf(loadingElements(stored)).size();
    }

    std::shared_ptr<DrawingViewController> show(const model::DrawingSequenceDocument& document,
        platform::reactive::Scheduler& scheduler = platform::reactive::MainScheduler::instance())
    {
        auto editor = DrawingViewController::make(
            document, app_settings::AppSettings::shared(), true, nullptr, false, false, scheduler);
        EXPECT_TRUE(editor);
        if (!editor) {
            return nullptr;
        }
        editor->canvasViewController()->setDisplayLinkFactory(
            [this] { return std::make_unique<ManualDisplayLink>(&displayLink); });
        windowHost.setRootViewController(editor);
        windowHost.resize(windowSize);
        EXPECT_TRUE(platform::testing::showActive(windowHost));
        QApplication::processEvents();
        return editor;
    }

    static QWidget* overlay(DrawingViewController& editor) { return editor.canvasViewController()->overlayView(); }
    static std::size_t elementCount(DrawingViewController& editor)
    {
        return elementsOf(*selectedDrawing(editor.store()->model().document)).size();
    }
    static void stroke(DrawingViewController& editor, QPoint from, QPoint to)
    {
        platform::ui::testing::mouseDrag(overlay(editor), from, to, Qt::LeftButton, 8);
    }

    static void screenshot(DrawingViewController& editor, const QString& name)
    {
        QApplication::processEvents();
        platform::async::MainQueue::drain();
        // The GPU views show only on the screen's grab.
        QWidget* window = editor.view()->window();
        const QImage shot = platform::testing::screenPixels(*window);
        const bool light = platform::ui::currentAppearance() == Appearance::light;
        shot.save(platform::testing::artifactPath(
            QStringLiteral("%1-%2.png").arg(name, light ? QStringLiteral("light") : QStringLiteral("dark"))));
    }

    QSize windowSize { 900, 640 };
    platform::testing::FocusLock focus;
    platform::ui::WindowHost windowHost;
    ManualDisplayLink* displayLink = nullptr;
};

} // namespace drawing_test
