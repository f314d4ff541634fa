#pragma once

#include <QBrush>
#include <QColor>
#include <QLatin1StringView>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>

namespace common {

// The system's shared numeric and drawing constants. Composition time is counted in integer ticks,
// `ticksPerSecond` to the second; a time in seconds is ticks divided by `ticksPerSecond`.
namespace Constants {

// Time base.
inline constexpr double timelineTicksPerSecond = 60;
inline constexpr double ticksPerSecond = timelineTicksPerSecond;
inline constexpr std::int64_t ticksPerSecondInt = static_cast<std::int64_t>(ticksPerSecond);
inline constexpr std::int32_t ticksPerSecondInt32 = static_cast<std::int32_t>(ticksPerSecond);
inline constexpr float ticksPerSecondFloat = static_cast<float>(ticksPerSecond);

// Timeline metrics, in points.
inline constexpr double timelinePointsPerSecond = 72;
inline constexpr double timelinePointsPerTick = timelinePointsPerSecond / timelineTicksPerSecond;
inline constexpr double timelineThumbnailWidth = 72;
inline constexpr double timelineThumbnailHeight = 45;
inline constexpr QSizeF timelineThumbnailSize { timelineThumbnailWidth, timelineThumbnailHeight };
// Ticks covered by one thumbnail width.
inline constexpr double timelineTicksPerThumbnail = timelineThumbnailWidth / timelinePointsPerTick;
inline constexpr double ticksPerThumbnail = timelineTicksPerThumbnail;
inline constexpr double timelineRowSpacing = 1;
inline constexpr double timelineRowPitch = timelineThumbnailHeight + timelineRowSpacing;
inline constexpr double timelineRowCount = 3;
inline constexpr double timelineCollapsedRowHeight = 10;
inline constexpr double timelineRowHeightDifference = timelineThumbnailHeight - timelineCollapsedRowHeight;
// Three full rows.
inline constexpr double timelineExpandedHeight = timelineRowPitch * timelineRowCount - timelineRowSpacing;
// One full row and two collapsed rows.
inline constexpr double timelineCompactHeight
    = (timelineCollapsedRowHeight + timelineRowSpacing) * (timelineRowCount - 1) + timelineThumbnailHeight;
inline constexpr double timelineHeightDifference = timelineExpandedHeight - timelineCompactHeight;
// Margin that tool panels keep on each side.
inline constexpr double standardMargin = 16;

// Mathematical constants.
inline constexpr double twoPi = 2 * std::numbers::pi;
inline constexpr double halfPi = std::numbers::pi / 2;
inline constexpr double squareRootOfThree = std::numbers::sqrt3;
inline constexpr float halfSquareRootOfThreeFloat = static_cast<float>(std::numbers::sqrt3 / 2);
// The smallest positive 32-bit float.
inline constexpr double floatLeastNonzeroMagnitude = std::numeric_limits<float>::denorm_min();
// Control-point distance of a cubic Bezier quarter circle of radius 1.
inline constexpr double circleBezierKappa = 0.551915024494;
inline constexpr double circleBezierKappaOverSquareRootOfTwo = circleBezierKappa * std::numbers::sqrt2 / 2;
// The identity scale in x and y.
inline constexpr std::pair<double, double> unitScale { 1, 1 };

// Exported project packages: their file extension, and the signature they carry in place of the zip
// local-header signature (a four-character code, first character in the most significant byte,
// written as a 32-bit little-endian value).
inline constexpr QLatin1StringView projectPackageExtension { "plumo-cy" };
inline constexpr std::uint32_t projectPackageSignature
    = (std::uint32_t { 'Z' } << 24) | (std::uint32_t { 'Q' } << 16) | (std::uint32_t { 'c' } << 8) | 'y';

// Action keys mapped to null, the table that switches off the implicit animations of layer properties.
// The desktop's layers animate nothing implicitly, so here the table is only data that callers pass on.
const QVariantMap& disabledLayerActions();
inline constexpr QLatin1StringView orderInActionKey { "onOrderIn" };
inline constexpr QLatin1StringView orderOutActionKey { "onOrderOut" };

// Checkerboard patterns drawn behind transparent content: 16 x 16 point tiles of two alternating colours.
const QBrush& lightCheckerboardColor();
const QBrush& lightGreyCheckerboardColor();
const QBrush& darkCheckerboardColor();
const QBrush& darkGreyCheckerboardColor();

} // namespace Constants

// A checkerboard tile brush: `first` fills the cells at top right and bottom left, `second` the others.
// The tile is drawn at `pixelsPerPoint` device pixels per point without anti-aliasing; when it cannot be
// drawn (no such scale, or no memory for it) the result is opaque black.
QBrush makeCheckerboardBrush(const QColor& first, const QColor& second, qreal pixelsPerPoint = 1);

} // namespace common
