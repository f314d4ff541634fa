#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QSizeF>

#include <cstdint>

namespace common {

// An integer size: pixel buffers and video frames.
struct IntSize {
    std::int64_t width = 0;
    std::int64_t height = 0;

    IntSize() = default;
    IntSize(std::int64_t width, std::int64_t height)
        : width(width)
        , height(height)
    {
    }

    // Width and height each rounded to the nearest integer, halves away from zero. Throws
    // std::domain_error when either is not finite or does not fit a 64-bit integer.
    explicit IntSize(const QSizeF& size);
    static IntSize rounding(const QSizeF& size) { return IntSize(size); }

    // (width, height) as doubles.
    QSizeF toSizeF() const;

    friend bool operator==(const IntSize&, const IntSize&) = default;

    void hash(platform::hashing::Hasher& hasher) const { hasher.combineAll(width, height); }
};

} // namespace common
