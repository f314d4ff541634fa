#include <ComposerTools/ZQMaskFill.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace composer_tools {

namespace {

constexpr int opaqueSearchRadius = 20;
constexpr int opaqueSearchLimit = opaqueSearchRadius * opaqueSearchRadius;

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
        , threshold_(threshold)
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
        mark(sx, sy);
        int left = sx;
        while (left > 0 && matches(left - 1, sy)) {
            mark(--left, sy);
        }
        int right = sx;
        while (right < width_ - 1 && matches(right + 1, sy)) {
            mark(++right, sy);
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
    [[nodiscard]] bool matches(int x, int y) const
    {
        if (mask_[static_cast<std::ptrdiff_t>(y) * maskStride_ + x] != 0) {
            return false;
        }
        const std::uint8_t* p = pixel(x, y);
        if (p[3] == 0) {
            return false;
        }
        const std::int64_t db = p[0] - blue_;
        const std::int64_t dg = p[1] - green_;
        const std::int64_t dr = p[2] - red_;
        return dr * dr + dg * dg + db * db < threshold_;
    }

    void mark(int x, int y) { mask_[static_cast<std::ptrdiff_t>(y) * maskStride_ + x] = 255; }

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
        const int y = span.y;
        int start = span.x1;
        bool inRun = false;
        if (matches(start, y)) {
            mark(start, y);
            while (start > 0 && matches(start - 1, y)) {
                mark(--start, y);
            }
            inRun = true;
        }
        for (int c = span.x1 + 1; c < width_; ++c) {
            if (inRun) {
                if (matches(c, y)) {
                    mark(c, y);
                } else {
                    pushFollowUps(start, c - 1, span);
                    inRun = false;
                }
            } else {
                if (c - 1 >= span.x2) {
                    break;
                }
                if (matches(c, y)) {
                    mark(c, y);
                    start = c;
                    inRun = true;
                }
            }
        }
        if (inRun) {
            pushFollowUps(start, width_ - 1, span);
        }
    }

    const std::uint8_t* image_;
    int imageStride_;
    std::uint8_t* mask_;
    int maskStride_;
    int width_;
    int height_;
    std::int64_t threshold_;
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
