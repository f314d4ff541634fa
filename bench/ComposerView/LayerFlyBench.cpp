// The fly of a keyed 1920 x 1080 movie layer from the editor into the chroma key screen and back, on the editor's
// own transitions: frames the flying view drew and frames that reached the window, per display-link frame of the
// 0.4 s flight.
#include <AppFeature/ApplicationEnvironment.hpp>
#include <ComposerView/ComposerViewController.hpp>

#include <AnimatedTransitioning/ComposerAnimatedTransitioning.hpp>
#include <AppSettings/AppSettings.hpp>
#include <ComposerTools/ComposedElementToolType.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <Model/VideoElement.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Promise.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <PlaybackProbes.hpp>
#include <UntilAppQuits.hpp>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace std::chrono_literals;
using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;
using platform::async::MainQueue;

const QSize movieSize(1920, 1080);
constexpr std::int64_t movieTicks = 60;

class Movie final : public worker::StoredVideoSource {
public:
    explicit Movie(std::filesystem::path path)
        : path_(std::move(path))
    {
    }
    platform::async::Promise<std::filesystem::path> loadVideoAsset(const model::VideoElement&) override
    {
        return platform::async::Promise<std::filesystem::path>::resolved(path_);
    }

private:
    std::filesystem::path path_;
};

// One keyed movie layer filling a 1920 x 1080 canvas, selected.
model::CompositionDocument keyedMovie()
{
    static const worker::WorkerDispatch dispatch;
    const QRectF full(QPointF(-960, -540), QSizeF(movieSize));
    const model::VideoElement video(QUuid::createUuid(), full, static_cast<double>(movieTicks), {});
    const model::ComposedElement layer(1, common::ChromaFilter(true, QColor(0, 255, 0), 0.3F, 0.1F), std::nullopt,
        video, QUuid::createUuid(), false, 0, nullptr, nullptr,
        std::make_shared<rendering_model::SegmentedRenderingModel>(movieTicks, QTransform(), QPointF(0, 0)), 0,
        std::nullopt, 0, dispatch.makeWorker(video));
    return model::CompositionDocument(model::Composition(full, { layer }, QUuid::createUuid()), std::nullopt,
        model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video, std::nullopt,
        model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 3, model::Orientation::landscape,
        model::OutputResolution::highest, 0, layer, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        QPointF(), 1);
}

// The view the layer flies on; its type is private to the animator's module.
metal_globals::RenderableMTKView* flyingView(const QWidget& window)
{
    for (auto* view : window.findChildren<metal_globals::RenderableMTKView*>()) {
        if (view->inherits("animated_transitioning::ComposerAnimatedTransitioningView")) {
            return view;
        }
    }
    return nullptr;
}

struct Editor {
    Editor()
    {
        worker::installStoredSources({ .videos = std::make_shared<Movie>(bench_support::writeKeyedMovie(
                                           folder.filePath(QStringLiteral("keyed.mov")), movieSize, Qt::red,
                                           static_cast<int>(movieTicks / 60))) });
        app_settings::AppSettings::shared().setComposerUIStyle(model::ComposerUIStyle::advanced);
        editor = std::make_shared<composer_view::ComposerViewController>(keyedMovie(),
            persistent_store::PersistentStore::shared().mainStoreIdentifier(),
            app_feature::standardRecordingServices());
        bool ready = false;
        editor->viewModel()->stateObservable()
            .subscribe([&ready](const ComposerState& state) {
                ready = ready || state.lastMutation == ComposerStateMutation::editorReady;
            })
            .disposed(bag);
        // As the application holds it: the fly starts from the top of a navigation stack.
        navigation = std::make_shared<platform::ui::NavigationController>(editor);
        navigation->setNavigationBarHidden(true);
        window.resize(1280, 800);
        window.setRootViewController(navigation);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window, 20000);
        MainQueue::runUntil([&ready] { return ready; }, 120s);
        MainQueue::runUntil([] { return false; }, 500ms);
    }

    ~Editor() { worker::installStoredSources({}); }

    // Runs one flight to its end: how often its view drew and how many of its frames reached the window.
    std::pair<int, int> fly(const std::function<void()>& start)
    {
        start();
        // The platform starts the animator once the presentation is under way.
        MainQueue::runUntil([this] { return flyingView(window) != nullptr; }, 10s);
        QPointer<metal_globals::RenderableMTKView> view = flyingView(window);
        int shown = 0;
        std::uint64_t drawn = 0;
        if (view) {
            QObject::connect(view, &QOpenGLWidget::frameSwapped, view, [&shown] { ++shown; });
        }
        MainQueue::runUntil(
            [&] {
                if (view) {
                    drawn = view->rendererId();
                }
                // The animator hides its view at the end and deletes it later.
                return view.isNull() || view->isHidden();
            },
            30s);
        MainQueue::runUntil([] { return false; }, 200ms);
        return { static_cast<int>(drawn), shown };
    }

    QTemporaryDir folder;
    platform::ui::WindowHost window;
    std::shared_ptr<composer_view::ComposerViewController> editor;
    std::shared_ptr<platform::ui::NavigationController> navigation;
    platform::reactive::DisposeBag bag;
};

// Into the chroma key screen and back: per flight, the frames drawn and shown against the 24 display-link frames
// of 0.4 s at 60 per second.
void BM_KeyedMovieLayerFly(benchmark::State& state)
{
    Editor& e = sharedUntilAppQuits<Editor>();
    const double linkFrames = animated_transitioning::ComposerAnimatedTransitioning::duration * 60;
    double drawn = 0;
    double shown = 0;
    int flights = 0;
    for (auto _ : state) {
        const auto in = e.fly([&e] {
            (void)e.editor->presentComposerTools(composer_tools::ComposedElementToolType::chroma);
        });
        MainQueue::runUntil([] { return false; }, 300ms);
        const auto out = e.fly([&e] {
            if (auto* tools = e.editor->presentedViewController()) {
                tools->dismiss(true);
            }
        });
        drawn += in.first + out.first;
        shown += in.second + out.second;
        flights += 2;
    }
    state.counters["drawn_per_link_frame"] = drawn / flights / linkFrames;
    state.counters["shown_per_link_frame"] = shown / flights / linkFrames;
}
BENCHMARK(BM_KeyedMovieLayerFly)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
