// One migration of an earlier store of the given number of projects, in a sandbox and a window of its own, as a
// process of its own so that its peak memory can be measured. Usage:
//   LegacyMigration_run <projects> <result file>
// Each project holds a camera, an image (a file of its own in Documents) and another camera. Writing the store is
// not measured. The result file receives "<seconds from presenting the screen to its dismissal> <progress bar
// paints while it ran>".
#include "LegacyStoreFixture.hpp"
#include "MigrationRunFixture.hpp"
#include "PaintCounter.hpp"

#include <LegacyMigration/MigrationViewController.hpp>

#include <platform/ui/WindowHost.hpp>

#include <QApplication>
#include <QImage>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

void writeStore(legacy_migration::testing::MigrationSandbox& box, int projects)
{
    for (int index = 1; index <= projects; ++index) {
        const QString image = QStringLiteral("picture-%1.png").arg(index);
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(index % 360, 200, 200));
        picture.save(QDir(box.documents()).filePath(image));
        box.store().insertProject(index,
            { QStringLiteral("Project %1").arg(index), QUuid::createUuid().toString(QUuid::WithoutBraces), {}, true,
                { 1, 3, 1 } });
        // The image source (the second) finds its file by a relative path.
        box.store().execute(QStringLiteral("UPDATE ZSOURCE SET ZRELATIVEPATH = '%1' WHERE Z_PK = %2")
                                .arg(image)
                                .arg(index * 1000 + 1));
    }
    // The earlier generation's own store had its journal merged.
    box.store().execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <projects> <result file>\n", argv[0]);
        return 2;
    }
    const int projects = std::atoi(argv[1]);
    legacy_migration::testing::MigrationSandbox box;
    writeStore(box, projects);

    platform::ui::WindowHost host;
    host.resize(800, 600);
    const auto root = std::make_shared<platform::ui::ViewController>();
    host.setRootViewController(root);
    host.show();
    const auto screen = std::make_shared<legacy_migration::MigrationViewController>(box.services(), [](int) {});
    screen->setModalPresentationStyle(platform::ui::PresentationStyle::fullScreen);
    legacy_migration::testing::PaintCounter counter;

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    root->present(screen, false);
    screen->progressView()->installEventFilter(&counter);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (root->presentedViewController() == nullptr || screen->errorView()->isVisible() || screen->presentedAlert()) {
            QCoreApplication::quit();
        }
    });
    watch.start(5);
    application.exec();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    const bool migrated = root->presentedViewController() == nullptr
        && box.sandbox.projectCount() == static_cast<std::size_t>(projects);
    std::ofstream(argv[2]) << seconds << ' ' << counter.paints << '\n';
    return migrated ? 0 : 1;
}
