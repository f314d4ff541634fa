#include <RenderingModel/MotionDictionaryErrors.hpp>

#include <platform/errors/CaseTable.hpp>

namespace rendering_model {
PLUMO_DESCRIBED_CASES(KeyframeRenderingModelDictionaryError, incorrectType, nilKeyframes)

PLUMO_DESCRIBED_CASES(KeyframeDictionaryError, illegalRotationStyle, nilAnchor, nilExtraRotations, nilOpacity, nilRate,
    nilRotation, nilRotationStyle, nilScale, nilTick)

PLUMO_DESCRIBED_CASES(
    SegmentedRenderingModelDictionaryError, incorrectType, nilAnchor, nilDuration, nilMirrored, nilNodes)

PLUMO_DESCRIBED_CASES(
    SegmentedRenderingModelNodeDictionaryError, nilLocation, nilOpacity, nilRotation, nilScale, nilTick)

PLUMO_DESCRIBED_CASES(SegmentedRenderingModelNodeError, nilLocation, nilOpacity, nilRotation, nilScale, nilTick)

} // namespace rendering_model
