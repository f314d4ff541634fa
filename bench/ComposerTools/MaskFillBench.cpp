// The magic wand's fill on a 1 MP picture beside OpenCV's 4-connected flood fill of the same picture from the
// same seed, both writing a mask only. The picture is a noisy green screen with a subject cut out of it, so both
// walk most of the megapixel.
#include <ComposerTools/ZQMaskFill.hpp>

#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace {

constexpr int side = 1024;

std::shared_ptr<platform::gpu::PixelBuffer> greenScreen()
{
    auto image = platform::gpu::PixelBuffer::create(side, side, platform::gpu::PixelBufferFormat::bgra32);
    std::mt19937 random(3);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(image->baseAddress()) + static_cast<std::ptrdiff_t>(y) * image->bytesPerRow();
        for (int x = 0; x < side; ++x) {
            const int dx = x - 600;
            const int dy = y - 500;
            const bool subject = dx * dx + dy * dy < 200 * 200 || (x > 100 && x < 180 && y > 50);
            row[x * 4] = static_cast<std::uint8_t>(subject ? 90 : 60 + noise(random));
            row[x * 4 + 1] = static_cast<std::uint8_t>(subject ? 120 : 190 + noise(random));
            row[x * 4 + 2] = static_cast<std::uint8_t>(subject ? 200 : 40 + noise(random));
            row[x * 4 + 3] = 255;
        }
    }
    return image;
}

void maskfillOneMegapixel(benchmark::State& state)
{
    const auto image = greenScreen();
    auto mask = platform::gpu::PixelBuffer::create(side, side, platform::gpu::PixelBufferFormat::oneComponent8);
    for (auto _ : state) {
        benchmark::DoNotOptimize(composer_tools::maskfill(*image, *mask, 10, 10, 0.1F));
    }
}
BENCHMARK(maskfillOneMegapixel)->Unit(benchmark::kMillisecond);

void openCvFloodFillOneMegapixel(benchmark::State& state)
{
    const auto image = greenScreen();
    const cv::Mat bgra(side, side, CV_8UC4, image->baseAddress(), static_cast<std::size_t>(image->bytesPerRow()));
    cv::Mat bgr;
    cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
    cv::Mat mask(side + 2, side + 2, CV_8UC1);
    // A per-channel range about as wide as the wand's distance at 0.1.
    const cv::Scalar range(25, 25, 25);
    for (auto _ : state) {
        std::memset(mask.data, 0, mask.total());
        benchmark::DoNotOptimize(cv::floodFill(bgr, mask, cv::Point(10, 10), cv::Scalar(), nullptr, range, range,
            4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8)));
    }
}
BENCHMARK(openCvFloodFillOneMegapixel)->Unit(benchmark::kMillisecond);

} // namespace
