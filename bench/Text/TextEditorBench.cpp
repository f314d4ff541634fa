// The text editor, each step beside its peer measured in the same run and interleaved with it (so both see the
// same machine load):
// - Done on a 200-character text (fitting size, glyph atlas, texture, cache), beside laying out the atlas and
//   making its texture for that text alone;
// - the first list of font families in a process (listed, grouped and sorted on the background queue, handed to
//   the main queue), beside the first listing of the font database's families and faces alone, each in a fresh
//   process.
// Medians in milliseconds and their ratios; the load average is printed with the context. Needs a display
// (scripts/with-display).
#include <Text/TextElementComposing.hpp>

#include <FontAtlas/FontAtlasBuilder.hpp>
#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/text/Fonts.hpp>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

QString twoHundredCharacters()
{
    const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog; 0123456789! ");
    QString text;
    while (text.size() < 200) {
        text += sentence;
    }
    return text.left(200);
}

template <class T> T await(platform::async::Promise<T> promise)
{
    auto result = std::make_shared<std::optional<T>>();
    auto failed = std::make_shared<bool>(false);
    promise.then([result](const T& value) { *result = value; }).catchError([failed](std::exception_ptr) {
        *failed = true;
    });
    platform::async::MainQueue::runUntil([&] { return result->has_value() || *failed; }, std::chrono::minutes(2));
    return result->value();
}

void awaitVoid(platform::async::Promise<void> promise)
{
    auto done = std::make_shared<bool>(false);
    promise.then([done] { *done = true; }).catchError([done](std::exception_ptr) { *done = true; });
    platform::async::MainQueue::runUntil([&] { return *done; }, std::chrono::minutes(2));
}

void doneOnTwoHundredCharacters(benchmark::State& state)
{
    QFont descriptor(QStringLiteral("DejaVu Sans"));
    descriptor.setPointSizeF(72);
    const QFont font = platform::text::fontAtSize(descriptor, 0);
    const text::TextEditorContent content { font, twoHundredCharacters(), model::TextAlignment::center, std::nullopt,
        QColor(Qt::black) };
    QTemporaryDir folder;
    metal_globals::ImageCacheManager cache(folder.path(), metal_globals::MetalGlobals::shared().device());
    std::vector<double> done;
    std::vector<double> alone;
    for (auto _ : state) {
        cache.removeEntries({});
        auto start = Clock::now();
        const auto element = text::composeTextElement(content, nullptr, 1920);
        awaitVoid(text::cacheAtlasTexture(*element, &cache));
        done.push_back(millisecondsSince(start));

        start = Clock::now();
        const auto atlas = font_atlas::makeFontAtlas(font, content.text);
        const auto texture = await(font_atlas::makeTexture(*atlas, font));
        benchmark::DoNotOptimize(texture.get());
        alone.push_back(millisecondsSince(start));
    }
    state.counters["done_ms"] = median(done);
    state.counters["atlas_and_texture_ms"] = median(alone);
    state.counters["ratio"] = median(done) / median(alone);
}
BENCHMARK(doneOnTwoHundredCharacters)->Iterations(15)->Unit(benchmark::kMillisecond);

// The first request of a process: the font database is populated from fontconfig by whichever comes first, so
// each side runs in a fresh process of its own (the probe prints the milliseconds its one call took).
double firstInFreshProcess(const char* what)
{
    QProcess probe;
    probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/Text_first_font_list"),
        { QString::fromLatin1(what) });
    probe.waitForFinished(120000);
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toDouble();
}

void firstFontList(benchmark::State& state)
{
    std::vector<double> listed;
    std::vector<double> database;
    for (auto _ : state) {
        listed.push_back(firstInFreshProcess("list"));
        database.push_back(firstInFreshProcess("database"));
    }
    state.counters["font_list_ms"] = median(listed);
    state.counters["database_ms"] = median(database);
    state.counters["ratio"] = median(listed) / median(database);
}
BENCHMARK(firstFontList)->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace
