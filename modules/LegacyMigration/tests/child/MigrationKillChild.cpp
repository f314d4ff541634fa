// Helper process of the migration's kill test: runs the migration over the sandbox in the given folder and kills
// itself with SIGKILL the moment the given number of projects has been saved in the main store, as a power cut or
// a forced quit would. A run that ends first exits with 3.
#include "../MigrationRunFixture.hpp"

#include <LegacyMigration/MigrationRun.hpp>

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: legacy_migration_kill_child <sandbox folder> <projects stored before the kill>\n", stderr);
        return 2;
    }
    legacy_migration::testing::MigrationSandbox box(QString::fromLocal8Bit(argv[1]));
    const int killAfter = std::atoi(argv[2]);
    int stored = 0;
    legacy_migration::MigrationRun::Observer observer;
    observer.stored = [&stored, killAfter] {
        if (++stored == killAfter) {
            std::raise(SIGKILL);
        }
    };
    observer.finished = [](const std::vector<legacy_migration::MigrationResult>&) { QCoreApplication::exit(3); };
    observer.failed = [](const QString&) { QCoreApplication::exit(4); };
    const auto run = std::make_shared<legacy_migration::MigrationRun>(box.services(), std::move(observer));
    run->start();
    return QCoreApplication::exec();
}
