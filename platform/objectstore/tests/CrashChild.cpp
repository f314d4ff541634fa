// Helper process of the crash-safety test: opens the store in the given folder, inserts many records with
// sizeable data, says "saving" on stdout and saves them in one go, then says "saved" and waits, the store still
// open, until its stdin closes. The test kills it somewhere in the save or in that wait.
#include "TestSchema.hpp"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: objectstore_crash_child <folder> <count>\n", stderr);
        return 2;
    }
    using namespace platform::objectstore;
    auto store = Store::open(QString::fromLocal8Bit(argv[1]), QStringLiteral("plumo3"), objectstore_test::testSchema(),
        objectstore_test::testTransformers());
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        auto sample = store->context().insert("Sample");
        sample->setValue("medium", i);
        sample->setValue("bytes", QByteArray(2048, static_cast<char>('a' + i % 26)));
    }
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    store->context().save();
    std::fputs("saved\n", stdout);
    std::fflush(stdout);
    // Closing would checkpoint the log into the database; the test measures and kills before that.
    while (std::fgetc(stdin) != EOF) { }
    return 0;
}
