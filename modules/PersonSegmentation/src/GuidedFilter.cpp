#include "GuidedFilter.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace person_segmentation {
namespace {

// The mean over the window around each pixel, the window cut at the borders; running sums make it cost the
// same for any radius.
void boxMean(std::span<const float> source, std::span<float> target, int width, int height, int radius)
{
    std::vector<float> horizontal(source.size());
    for (int y = 0; y < height; ++y) {
        const float* row = source.data() + static_cast<std::ptrdiff_t>(y) * width;
        float* out = horizontal.data() + static_cast<std::ptrdiff_t>(y) * width;
        double sum = 0.0;
        for (int x = 0; x < std::min(radius, width); ++x) {
            sum += row[x];
        }
        for (int x = 0; x < width; ++x) {
            if (x + radius < width) {
                sum += row[x + radius];
            }
            if (x - radius - 1 >= 0) {
                sum -= row[x - radius - 1];
            }
            const int count = std::min(x + radius, width - 1) - std::max(x - radius, 0) + 1;
            out[x] = static_cast<float>(sum / count);
        }
    }
    // Columns all at once, a row at a time, so memory is read in order.
    std::vector<double> sums(static_cast<std::size_t>(width), 0.0);
    const auto rowAt = [&](int y) { return horizontal.data() + static_cast<std::ptrdiff_t>(y) * width; };
    for (int y = 0; y < std::min(radius, height); ++y) {
        const float* row = rowAt(y);
        for (int x = 0; x < width; ++x) {
            sums[static_cast<std::size_t>(x)] += row[x];
        }
    }
    for (int y = 0; y < height; ++y) {
        if (y + radius < height) {
            const float* row = rowAt(y + radius);
            for (int x = 0; x < width; ++x) {
                sums[static_cast<std::size_t>(x)] += row[x];
            }
        }
        if (y - radius - 1 >= 0) {
            const float* row = rowAt(y - radius - 1);
            for (int x = 0; x < width; ++x) {
                sums[static_cast<std::size_t>(x)] -= row[x];
            }
        }
        const int count = std::min(y + radius, height - 1) - std::max(y - radius, 0) + 1;
        float* out = target.data() + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            out[x] = static_cast<float>(sums[static_cast<std::size_t>(x)] / count);
        }
    }
}

} // namespace

void guidedFilter(std::span<const float> guide, FloatPlane input, int radius, float epsilon)
{
    const std::size_t count = input.values.size();
    const int width = input.width;
    const int height = input.height;
    std::vector<float> product(count);
    std::vector<float> meanGuide(count);
    std::vector<float> meanInput(count);
    std::vector<float> meanProduct(count);
    std::vector<float> meanSquare(count);

    boxMean(guide, meanGuide, width, height, radius);
    boxMean(input.values, meanInput, width, height, radius);
    for (std::size_t i = 0; i < count; ++i) {
        product[i] = guide[i] * input.values[i];
    }
    boxMean(product, meanProduct, width, height, radius);
    for (std::size_t i = 0; i < count; ++i) {
        product[i] = guide[i] * guide[i];
    }
    boxMean(product, meanSquare, width, height, radius);

    // Per window, input ≈ a × guide + b; a and b are then averaged over every window that holds the pixel.
    std::vector<float>& a = meanProduct;
    std::vector<float>& b = meanInput;
    for (std::size_t i = 0; i < count; ++i) {
        const float variance = meanSquare[i] - meanGuide[i] * meanGuide[i];
        const float covariance = meanProduct[i] - meanGuide[i] * meanInput[i];
        a[i] = covariance / (variance + epsilon);
        b[i] = meanInput[i] - a[i] * meanGuide[i];
    }
    boxMean(a, meanSquare, width, height, radius);
    boxMean(b, meanGuide, width, height, radius);
    for (std::size_t i = 0; i < count; ++i) {
        input.values[i] = meanSquare[i] * guide[i] + meanGuide[i];
    }
}

} // namespace person_segmentation
