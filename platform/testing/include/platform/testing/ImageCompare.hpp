#pragma once

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace platform::testing {

// Compares two images channel by channel; passes when no channel of any pixel differs by more than
// `tolerance` (0..255). On failure the message names the first differing pixel and both colours.
::testing::AssertionResult imagesMatch(const QImage& actual, const QImage& expected, int tolerance);

// Checks one pixel against an expected colour with the same tolerance rule.
::testing::AssertionResult pixelMatches(const QImage& image, int x, int y, QColor expected, int tolerance);

// Where screenshots and failure images of a test run go (PLUMO_TEST_ARTIFACTS or the temp folder).
QString artifactPath(const QString& fileName);

} // namespace platform::testing
