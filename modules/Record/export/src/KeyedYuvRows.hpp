#pragma once

#include <Common/ChromaFilter.hpp>

#include <platform/media/YuvPlanes.hpp>

#include <cstdint>
#include <vector>

namespace record {

// A video layer keyed and blended in its own YUV samples, without drawing it: the key the layer shader computes
// from the pixel's RGB (see TexturedQuadFragment.glsl) is a distance in chroma, and the Cr and Cb it measures are
// a linear function of the clip's own chroma samples alone (their luma terms cancel), so it is computed from the
// chroma planes. The readers' RGB repeats each chroma sample over the pixels it covers, so the drawn key is the
// same over those pixels up to RGB's rounding and clipping; here it is computed once a chroma sample and applies
// to the luma it covers.

// How much of the layer shows, in 1/256 steps (0 keyed out, 256 kept whole).
using Coverage = std::uint16_t;
constexpr Coverage fullCoverage = 256;

// The key on centred chroma samples (U - 128, V - 128), in single precision; every kernel computes it with the
// same operations in the same order, so each gives the same coverage:
//   cr = u * crFromU + v * crFromV, cb = u * cbFromU + v * cbFromV
//   distance = sqrt((cr - keyCr)^2 + (cb - keyCb)^2)
//   t = clamp((distance - threshold) * perSmoothing, 0, 1), coverage = truncate(t * t * (3 - 2t) * 256 + 1/2)
// No smoothing is a hard edge: perSmoothing is then the largest float, so whatever lies beyond the threshold stays.
struct ChromaKeyTerms {
    float crFromU = 0;
    float crFromV = 0;
    float cbFromU = 0;
    float cbFromV = 0;
    float keyCr = 0;
    float keyCb = 0;
    float threshold = 0;
    float perSmoothing = 0;
};

// The key's terms for samples in `matrix` and range.
ChromaKeyTerms chromaKeyTerms(const common::ChromaFilter& key, platform::media::YuvMatrix matrix, bool fullRange);

// Coverage of samples [first, count) of one chroma row.
void keyCoverageRowScalar(
    const ChromaKeyTerms& terms, const std::uint8_t* u, const std::uint8_t* v, Coverage* coverage, int first, int count);

// How many samples a coverage value covers in a row: one (chroma) or two (luma under 4:2:0 chroma).
enum class CoverageStep { one, two };

// Samples [first, count) of a row of the layer over the row below:
//   out = (below * (256 - coverage) + layer * coverage + 128) >> 8,
// the coverage of sample i at coverage[i] (step one) or coverage[i / 2] (step two). `out` may be `below`.
void blendRowScalar(const std::uint8_t* below, const std::uint8_t* layer, const Coverage* coverage, std::uint8_t* out,
    int first, int count, CoverageStep step);

// Samples [first, count) of a 4:2:0 chroma row from two rows of 4:4:4 chroma `width` samples long (`under` may be
// `top` at an odd bottom edge): each the rounded mean (a + b + c + d + 2) >> 2 of the 2 x 2 it covers, the last
// column standing for the one beyond at an odd right edge.
void chromaMeanRowScalar(
    const std::uint8_t* top, const std::uint8_t* under, std::uint8_t* out, int first, int count, int width);

// Vectorised kernels on x86-64: SSE2 (every such processor) and AVX2.
enum class KeyedRowsKernel { sse2, avx2 };

// The vectorised kernels this processor runs, the widest last; none on other processors.
std::vector<KeyedRowsKernel> vectorisedKeyedRowsKernels();

// As the scalar kernels for samples [0, n), n the largest multiple of the kernel's step within `count`; return n.
// Only with a kernel of vectorisedKeyedRowsKernels().
int keyCoverageRowVectorised(KeyedRowsKernel kernel, const ChromaKeyTerms& terms, const std::uint8_t* u,
    const std::uint8_t* v, Coverage* coverage, int count);
// Whole pairs only: `count` at most width / 2.
int chromaMeanRowVectorised(
    KeyedRowsKernel kernel, const std::uint8_t* top, const std::uint8_t* under, std::uint8_t* out, int count);
int blendRowVectorised(KeyedRowsKernel kernel, const std::uint8_t* below, const std::uint8_t* layer,
    const Coverage* coverage, std::uint8_t* out, int count, CoverageStep step);

} // namespace record
