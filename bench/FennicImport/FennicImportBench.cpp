#include "PropStream.hpp"
#include "TestArchives.hpp"

#include <ComposerView/PropLibraryV2.hpp>
#include <DocumentTestFixtures/RecordingDispatch.hpp>
#include <FennicImport/FennicDocumentReader.hpp>

#include <platform/archive/PropertyList.hpp>
#include <platform/files/Zip.hpp>

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace fennic_model::testing;

// A document of 30 frames with 200 filled squares each, zipped once for the whole run.
class DocumentFile {
public:
    DocumentFile()
    {
        std::vector<Fixture> shapes;
        for (int index = 0; index < 200; ++index) {
            shapes.push_back(shape({ fennic_model::testing::path(square(index % 20 * 12.0, index / 20 * 12.0, 10, true), true) },
                solidColor(QColor::fromHsv(index, 200, 200))));
        }
        std::vector<Fixture> drawings;
        for (int frame = 0; frame < 30; ++frame) {
            drawings.push_back(drawing(QString::number(frame), { drawingLayer(shapes) }));
        }
        path_ = folder_.filePath("document.fn");
        platform::files::ZipWriter writer(path_);
        writer.addBytes("plumo.data", documentArchive({ drawingSequence("S", drawings, 12) }));
        writer.close();
    }

    [[nodiscard]] const QString& path() const { return path_; }

private:
    QTemporaryDir folder_;
    QString path_;
};

const DocumentFile& documentFile()
{
    static const DocumentFile file;
    return file;
}

// The reader writes a console line per read, which would flood the report.
class SilencedStandardOutput {
public:
    SilencedStandardOutput()
        : saved_(::dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    ~SilencedStandardOutput()
    {
        std::cout.flush();
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }
    SilencedStandardOutput(const SilencedStandardOutput&) = delete;
    SilencedStandardOutput& operator=(const SilencedStandardOutput&) = delete;

private:
    int saved_;
};

void BM_ReadDocument(benchmark::State& state)
{
    const SilencedStandardOutput silenced;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fennic_import::readDocument(documentFile().path()));
    }
}
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_ExtractAndParsePropertyList(benchmark::State& state)
{
    for (auto _ : state) {
        platform::files::ZipReader archive(documentFile().path());
        const QByteArray data = archive.readAll(archive.entries().front());
        benchmark::DoNotOptimize(platform::archive::readPropertyList(data));
    }
}
BENCHMARK(BM_ExtractAndParsePropertyList)->Unit(benchmark::kMillisecond)->MinTime(2);

// About 2 MB: 100 frames of 320 squares.
QByteArray propBytes()
{
    using namespace composer_view::testing;
    std::vector<QByteArray> shapes;
    for (int index = 0; index < 320; ++index) {
        shapes.push_back(shapeRecord({ squarePath(index % 20 * 12.0, index / 20 * 12.0, 10) }, index * 997));
    }
    return drawingSequenceRecord(12, std::vector<QByteArray>(100, drawingRecord(shapes)));
}

class PropFile {
public:
    PropFile()
        : bytes_(propBytes())
    {
        path_ = folder_.filePath("prop");
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes_) != bytes_.size()) {
            std::abort();
        }
    }

    [[nodiscard]] const QByteArray& bytes() const { return bytes_; }
    [[nodiscard]] const QString& path() const { return path_; }

private:
    QByteArray bytes_;
    QTemporaryDir folder_;
    QString path_;
};

const PropFile& propFile()
{
    static const PropFile file;
    return file;
}

void BM_ReadPropFromMemory(benchmark::State& state)
{
    const document_test_fixtures::RecordingDispatch dispatch;
    for (auto _ : state) {
        benchmark::DoNotOptimize(composer_view::readPropLibraryV2(propFile().bytes(), dispatch));
    }
    state.SetBytesProcessed(state.iterations() * propFile().bytes().size());
}
BENCHMARK(BM_ReadPropFromMemory)->Unit(benchmark::kMillisecond);

void BM_ReadPropFromFile(benchmark::State& state)
{
    const document_test_fixtures::RecordingDispatch dispatch;
    for (auto _ : state) {
        benchmark::DoNotOptimize(composer_view::readPropLibraryV2(propFile().path(), dispatch));
    }
    state.SetBytesProcessed(state.iterations() * propFile().bytes().size());
}
BENCHMARK(BM_ReadPropFromFile)->Unit(benchmark::kMillisecond);

} // namespace
