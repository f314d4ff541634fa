#include <platform/gpu/Application.hpp>

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QStringLiteral("unknown");
}

} // namespace

// The GPU needs the application object, made after the shared surface format is set and gone before exit.
int main(int argc, char** argv)
{
    platform::gpu::prepareApplication();
    const QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::AddCustomContext("load average before", loadAverage().toStdString());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return 0;
}
