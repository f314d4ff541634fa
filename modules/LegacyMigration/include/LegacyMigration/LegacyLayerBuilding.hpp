#pragma once

#include <LegacyMigration/LegacyConversionContext.hpp>

#include <LegacyModel/LegacySourceModel.hpp>

#include <Model/ComposableElementWrapper.hpp>
#include <Model/ComposedElement.hpp>

#include <QRectF>
#include <QSizeF>

#include <cstdint>

namespace legacy_migration {

// Seconds to timeline ticks, rounded half away from zero.
[[nodiscard]] std::int64_t ticksFromSeconds(double seconds);

// The last second an earlier-generation source may reach; infinite ends count as reaching it.
inline constexpr double legacyEndCapSeconds = 3600;

// The capped end of a source in seconds; throws LegacyConversionException(invalidCMTime) when it is no number.
[[nodiscard]] double cappedEndSeconds(const legacy_model::LegacyMediaTimeRange& range);

// What the source conversion made for one source, and where the layer goes.
struct LegacyLayerInputs {
    const legacy_model::LegacySourceModel& source;
    model::ComposableElementWrapper element;
    // The element's bounds in its own coordinates.
    QRectF bounds;
    std::int64_t layerIndex = 0;
    std::int64_t latestEndTick = 0;
    QSizeF canvasSize;
    QSizeF videoSize;
};

struct LegacyLayer {
    model::ComposedElement layer;
    std::int64_t endTick = 0;
};

// One layer from one source: a still placement of two equal nodes over the source's time, the crop turned into
// the current edges, trim, chroma key and audio level. Throws LegacyConversionException: unknownSourceType when
// element and source do not match; invalidCMTime for a start that is not finite, an end that is no number, or an
// end at or before the start; the media's own load error for empty or unplaceable bounds.
// A source's mask, named inside the context's file directory, becomes the layer's mask file when it converts;
// a mask that does not leaves the layer unmasked, without a word.
[[nodiscard]] LegacyLayer makeComposedElement(const LegacyLayerInputs& inputs, LegacyConversionContext& context);

} // namespace legacy_migration
