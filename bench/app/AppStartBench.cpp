// Starts this program again as the application, in a data folder holding 200 projects (each with its gallery
// picture) or none, and times from starting the process to the gallery's first paint. The same program also plays
// the two other parts: filling a data folder, and the application that reports its first paint.

#include "ProjectValues.hpp"
#include "RunFigures.hpp"

#include "App/Application.hpp"

#include <AppFeature/MainNavigationController.hpp>
#include <AppSettings/AppSettings.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/gpu/Application.hpp>
#include <platform/web/WebEngineSetup.hpp>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace {

constexpr const char* roleVariable = "PLUMO_APP_BENCH_ROLE";
constexpr const char* projectsVariable = "PLUMO_APP_BENCH_PROJECTS";
constexpr const char* paintedLine = "gallery painted";

QProcessEnvironment environmentFor(const QString& home, const char* role)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" }) {
        environment.insert(QString::fromLatin1(variable), home + QLatin1Char('/') + QLatin1String(variable));
    }
    environment.insert(QString::fromLatin1(roleVariable), QString::fromLatin1(role));
    return environment;
}

QByteArray pngPicture(int index)
{
    QImage picture(460, 140, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv((index * 37) % 360, 120, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A data folder whose settings know the version (no welcome screen) and whose store holds the projects.
int fillDataFolder(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    app::configureApplicationIdentity();
    static_cast<void>(app_settings::AppSettings::shared());
    persistent_store::PersistentStore& store = persistent_store::PersistentStore::shared();
    const int count = qEnvironmentVariableIntValue(projectsVariable);
    for (int index = 0; index < count; ++index) {
        model::CompositionDocument document = persistent_store_test::documentOf(persistent_store_test::compositionOf({}));
        document.title = QStringLiteral("Project %1").arg(index);
        const model::GalleryDocument entry(QUuid::createUuid(), false, QDateTime::currentDateTime(),
            QStringLiteral("beach summer"), pngPicture(index), document.title);
        store.insertGalleryDocument(entry, document, persistent_store_test::inputsFor(document.composition),
            store.mainStoreIdentifier());
    }
    return 0;
}

// Filters the application's paint events: the first one of the gallery ends the run once the window's paint
// pass is over.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QWidget* gallery)
        : gallery_(gallery)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (event->type() == QEvent::Paint && !painted_ && widget != nullptr
            && (widget == gallery_ || gallery_->isAncestorOf(widget))) {
            painted_ = true;
            QTimer::singleShot(0, [] {
                std::puts(paintedLine);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QWidget* gallery_;
    bool painted_ = false;
};

int runApplication(int argc, char** argv)
{
    platform::gpu::prepareApplication();
    platform::web::prepareApplication();
    QApplication application(argc, argv);
    app::configureApplicationIdentity();
    // The window is shown here; its first paint comes from the event loop.
    app::RunningApplication running(application, {});
    FirstPaint firstPaint(running.scene().navigationController()->gallery().view());
    application.installEventFilter(&firstPaint);
    return QApplication::exec();
}

std::map<int, std::unique_ptr<QTemporaryDir>>& homes()
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> made;
    return made;
}

const QString& homeWith(int projects)
{
    auto& home = homes()[projects];
    if (!home) {
        home = std::make_unique<QTemporaryDir>();
        QProcess filling;
        QProcessEnvironment environment = environmentFor(home->path(), "fill");
        environment.insert(QString::fromLatin1(projectsVariable), QString::number(projects));
        filling.setProcessEnvironment(environment);
        filling.start(QCoreApplication::applicationFilePath(), {});
        filling.waitForFinished(-1);
    }
    static QString path;
    path = home->path();
    return path;
}

void firstPaint(benchmark::State& state)
{
    const QString home = homeWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QProcess application;
        application.setProcessEnvironment(environmentFor(home, "application"));
        application.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        application.start(QCoreApplication::applicationFilePath(), {});
        QByteArray output;
        while (!output.contains(paintedLine) && application.waitForReadyRead(120000)) {
            output += application.readAllStandardOutput();
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        application.waitForFinished(120000);
        if (!output.contains(paintedLine)) {
            state.SkipWithError("the application did not paint its gallery");
            return;
        }
    }
    state.counters["load"] = bench_support::loadAverage();
}

BENCHMARK(firstPaint)->Arg(0)->Arg(200)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const QByteArray role = qgetenv(roleVariable);
    if (role == "fill") {
        return fillDataFolder(argc, argv);
    }
    if (role == "application") {
        return runApplication(argc, argv);
    }
    const QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
