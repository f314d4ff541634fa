#include <ComposerTools/ZQMaskFill.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace composer_tools {

namespace {

constexpr int opaqueSearchRadius = 20;
constexpr int opaqueSearchLimit = opaqueSearchRadius * opaqueSearchRadius;
// The largest squared colour distance, 3 × 255².
constexpr std::int64_t maximumDistance = 195075;

// Columns x1 ... x2 of row y still to look at, from a run parentLeft ... parentRight one row back along dy.
struct Span {
    std::int32_t x1;
    std::int32_t x2;
    std::int32_t y;
    std::int32_t parentLeft;
    std::int32_t parentRight;
    std::int32_t dy;
};

class Fill {
public:
    Fill(const platform::gpu::PixelBuffer& image, platform::gpu::PixelBuffer& mask, std::int64_t threshold)
        : image_(reinterpret_cast<const std::uint8_t*>(image.baseAddress()))
        , imageStride_(image.bytesPerRow())
        , mask_(reinterpret_cast<std::uint8_t*>(mask.baseAddress()))
        , maskStride_(mask.bytesPerRow())
        , width_(mask.width())
        , height_(mask.height())
        , threshold_(static_cast<std::int32_t>(std::min<std::int64_t>(threshold, maximumDistance + 1)))
    {
    }

    [[nodiscard]] const std::uint8_t* pixel(int x, int y) const
    {
        return image_ + static_cast<std::ptrdiff_t>(y) * imageStride_ + static_cast<std::ptrdiff_t>(x) * 4;
    }

    // The nearest opaque pixel within the search radius, the first scanned on ties.
    [[nodiscard]] std::optional<std::pair<int, int>> nearestOpaque(int sx, int sy) const
    {
        int best = opaqueSearchLimit * 2 + 1;
        std::optional<std::pair<int, int>> found;
        for (int row = std::max(sy - opaqueSearchRadius, 0); row <= std::min(sy + opaqueSearchRadius, height_ - 1);
             ++row) {
            for (int column = std::max(sx - opaqueSearchRadius, 0);
                 column <= std::min(sx + opaqueSearchRadius, width_ - 1); ++column) {
                const int distance = (column - sx) * (column - sx) + (row - sy) * (row - sy);
                if (pixel(column, row)[3] != 0 && distance < best) {
                    best = distance;
                    found = std::pair { column, row };
                }
            }
        }
        if (best > opaqueSearchLimit) {
            return std::nullopt;
        }
        return found;
    }

    void setSeedColor(int sx, int sy)
    {
        const std::uint8_t* seed = pixel(sx, sy);
        blue_ = seed[0];
        green_ = seed[1];
        red_ = seed[2];
    }
    [[nodiscard]] QColor seedColor() const
    {
        return QColor::fromRgbF(red_ / 255.0F, green_ / 255.0F, blue_ / 255.0F, 1);
    }

    void run(int sx, int sy)
    {
        const Row row = rowAt(sy);
        row.mark(sx);
        int left = sx;
        while (left > 0 && row.matches(left - 1)) {
            row.mark(--left);
        }
        int right = sx;
        while (right < width_ - 1 && row.matches(right + 1)) {
            row.mark(++right);
        }
        stack_.push_back({ left, right, sy + 1, left, right, 1 });
        stack_.push_back({ left, right, sy - 1, left, right, -1 });
        while (!stack_.empty()) {
            const Span span = stack_.back();
            stack_.pop_back();
            process(span);
        }
    }

private:
    // One row's pixels and mask bytes, so that the walk along a row does no address arithmetic per pixel.
    struct Row {
        const std::uint8_t* pixels;
        std::uint8_t* mask;
        int red;
        int green;
        int blue;
        std::int32_t threshold;

        [[nodiscard]] bool matches(int x) const
        {
            if (mask[x] != 0) {
                return false;
            }
            std::uint32_t word = 0;
            std::memcpy(&word, pixels + static_cast<std::ptrdiff_t>(x) * 4, 4);
            if ((word >> 24) == 0) {
                return false;
            }
            const std::int32_t db = static_cast<std::int32_t>(word & 0xff) - blue;
            const std::int32_t dg = static_cast<std::int32_t>((word >> 8) & 0xff) - green;
            const std::int32_t dr = static_cast<std::int32_t>((word >> 16) & 0xff) - red;
            return dr * dr + dg * dg + db * db < threshold;
        }
        void mark(int x) const { mask[x] = 255; }
        // Marks matching pixels from `from` on; the first column that does not match (or last + 1).
        [[nodiscard]] int markRun(int from, int last) const
        {
            int c = from;
#if defined(__SSE2__)
            // Four pixels at a time while they all match; the run's end is found within the four.
            while (c + 3 <= last) {
                const unsigned matching = matches4(c);
                if (matching == 0xF) {
                    std::memset(mask + c, 255, 4);
                    c += 4;
                    continue;
                }
                const int run = std::countr_one(matching);
                std::memset(mask + c, 255, static_cast<std::size_t>(run));
                return c + run;
            }
#endif
            while (c <= last && matches(c)) {
                mark(c++);
            }
            return c;
        }

#if defined(__SSE2__)
        // Bit i set when pixel x + i matches, as matches() decides it.
        [[nodiscard]] unsigned matches4(int x) const
        {
            const __m128i zero = _mm_setzero_si128();
            const __m128i quad
                = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + static_cast<std::ptrdiff_t>(x) * 4));
            const auto channel = [](int value) { return static_cast<short>(value); };
            // Blue, green, red and a zero alpha lane, for two pixels.
            const __m128i seed = _mm_setr_epi16(channel(blue), channel(green), channel(red), 0, channel(blue),
                channel(green), channel(red), 0);
            const __m128i colourLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
            const auto squaredPairs = [&](__m128i pair) {
                const __m128i difference = _mm_and_si128(_mm_sub_epi16(pair, seed), colourLanes);
                return _mm_madd_epi16(difference, difference);
            };
            const __m128i low = squaredPairs(_mm_unpacklo_epi8(quad, zero));
            const __m128i high = squaredPairs(_mm_unpackhi_epi8(quad, zero));
            const __m128 lowFloats = _mm_castsi128_ps(low);
            const __m128 highFloats = _mm_castsi128_ps(high);
            const __m128i distances
                = _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(lowFloats, highFloats, _MM_SHUFFLE(2, 0, 2, 0))),
                    _mm_castps_si128(_mm_shuffle_ps(lowFloats, highFloats, _MM_SHUFFLE(3, 1, 3, 1))));
            const __m128i near = _mm_cmplt_epi32(distances, _mm_set1_epi32(threshold));
            const __m128i transparent = _mm_cmpeq_epi32(_mm_srli_epi32(quad, 24), zero);
            std::int32_t maskBytes = 0;
            std::memcpy(&maskBytes, mask + x, 4);
            const __m128i maskWords = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(maskBytes), zero), zero);
            const __m128i unmarked = _mm_cmpeq_epi32(maskWords, zero);
            const __m128i matching = _mm_andnot_si128(transparent, _mm_and_si128(near, unmarked));
            return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(matching)));
        }
#endif
    };

    [[nodiscard]] Row rowAt(int y) const
    {
        return { image_ + static_cast<std::ptrdiff_t>(y) * imageStride_,
            mask_ + static_cast<std::ptrdiff_t>(y) * maskStride_, red_, green_, blue_, threshold_ };
    }

    void pushFollowUps(int start, int end, const Span& from)
    {
        stack_.push_back({ start, end, from.y + from.dy, start, end, from.dy });
        if (end > from.parentRight) {
            stack_.push_back({ from.parentRight + 1, end, from.y - from.dy, start, end, -from.dy });
        }
        if (start < from.parentLeft) {
            stack_.push_back({ start, from.parentLeft - 1, from.y - from.dy, start, end, -from.dy });
        }
    }

    void process(const Span& span)
    {
        if (span.y < 0 || span.y >= height_ || span.x1 < 0 || span.x1 >= width_) {
            return;
        }
        const Row row = rowAt(span.y);
        const int last = width_ - 1;
        int c = span.x1;
        if (row.matches(c)) {
            int start = c;
            row.mark(c);
            while (start > 0 && row.matches(start - 1)) {
                row.mark(--start);
            }
            c = row.markRun(c + 1, last);
            pushFollowUps(start, c - 1, span);
        }
        // Past the pixel that ended the run (or x1); no new run may begin right of x2.
        const int end = std::min(span.x2, last);
        for (++c; c <= end; ++c) {
#if defined(__SSE2__)
            // Skips four at a time over pixels that do not match (mostly ones marked already).
            while (c + 3 <= end && row.matches4(c) == 0) {
                c += 4;
            }
            if (c > end) {
                break;
            }
#endif
            if (!row.matches(c)) {
                continue;
            }
            const int start = c;
            row.mark(c);
            c = row.markRun(c + 1, last);
            pushFollowUps(start, c - 1, span);
        }
    }

    const std::uint8_t* image_;
    int imageStride_;
    std::uint8_t* mask_;
    int maskStride_;
    int width_;
    int height_;
    std::int32_t threshold_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    std::vector<Span> stack_;
};

int clampedSeed(double value, int size)
{
    const double truncated = std::isnan(value) ? 0.0 : std::trunc(value);
    return static_cast<int>(std::clamp(truncated, 0.0, static_cast<double>(size - 1)));
}

} // namespace

std::int64_t maskFillThreshold(float tolerance)
{
    const float squared = tolerance * tolerance;
    return static_cast<std::int64_t>(std::round(static_cast<double>(squared) * 195075.0));
}

std::optional<QColor> maskfill(
    const platform::gpu::PixelBuffer& image, platform::gpu::PixelBuffer& mask, double x, double y, float tolerance)
{
    if (image.format() != platform::gpu::PixelBufferFormat::bgra32
        || mask.format() != platform::gpu::PixelBufferFormat::oneComponent8) {
        throw std::invalid_argument("maskfill needs a BGRA picture and a one-byte mask");
    }
    if (image.width() != mask.width() || image.height() != mask.height()) {
        throw std::invalid_argument("maskfill needs a picture and a mask of the same size");
    }
    if (mask.width() < 1 || mask.height() < 1) {
        return std::nullopt;
    }
    std::memset(mask.baseAddress(), 0, mask.dataSize());
    Fill fill(image, mask, maskFillThreshold(tolerance));
    int sx = clampedSeed(x, mask.width());
    int sy = clampedSeed(y, mask.height());
    if (fill.pixel(sx, sy)[3] == 0) {
        const auto opaque = fill.nearestOpaque(sx, sy);
        if (!opaque) {
            return std::nullopt;
        }
        std::tie(sx, sy) = *opaque;
    }
    fill.setSeedColor(sx, sy);
    fill.run(sx, sy);
    return fill.seedColor();
}

} // namespace composer_tools
