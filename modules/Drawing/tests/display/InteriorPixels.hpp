#pragma once

#include <platform/testing/ImageCompare.hpp>

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace drawing_test {

// Compares the two images where the expected one is flat over the pixel and its eight neighbours, that is away
// from the edges that different rasterisers smooth differently. Fails at the first pixel off by more than the
// tolerance, or when too little of the picture was flat to compare.
inline ::testing::AssertionResult interiorPixelsMatch(const QImage& actual, const QImage& expected, int tolerance)
{
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << "sizes differ";
    }
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b))
            + std::abs(qAlpha(a) - qAlpha(b))
            <= 24;
    };
    int compared = 0;
    for (int y = 1; y + 1 < expected.height(); ++y) {
        for (int x = 1; x + 1 < expected.width(); ++x) {
            bool flat = true;
            for (int dy = -1; dy <= 1 && flat; ++dy) {
                for (int dx = -1; dx <= 1 && flat; ++dx) {
                    flat = near(expected.pixel(x, y), expected.pixel(x + dx, y + dy));
                }
            }
            if (!flat) {
                continue;
            }
            ++compared;
            auto match = platform::testing::pixelMatches(actual, x, y, QColor::fromRgba(expected.pixel(x, y)), tolerance);
            if (!match) {
                return match;
            }
        }
    }
    if (compared < expected.width() * expected.height() / 2) {
        return ::testing::AssertionFailure() << "only " << compared << " flat pixels to compare";
    }
    return ::testing::AssertionSuccess();
}

} // namespace drawing_test
