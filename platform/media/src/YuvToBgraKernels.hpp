#pragma once

#include <cstdint>
#include <vector>

namespace platform::media::detail {

// One YUV to RGB conversion in single precision. Every kernel computes it with the same operations in the same
// order, so each gives the same bytes, within 1/5000 of a step of the exact value (a float's rounding at 300 is
// 2^-15):
//   luma = (Y - lumaOffset) * lumaScale + 1/2
//   red = luma + (V - 128) * redFromV, green = luma + ((U - 128) * greenFromU + (V - 128) * greenFromV),
//   blue = luma + (U - 128) * blueFromU,
// each truncated towards zero and clamped to 0...255 (truncating luma + 1/2 rounds to nearest).
struct YuvToBgraTerms {
    int lumaOffset = 16;
    float lumaScale = 1;
    float redFromV = 0;
    float greenFromU = 0;
    float greenFromV = 0;
    float blueFromU = 0;
};

// How many pixels of a row one chroma sample covers: two (4:2:0, 4:2:2) or one (4:4:4).
enum class ChromaWidth { half, full };

// Pixels [first, width) of one row, from the row's luma and its chroma rows (sample i for pixels 2i and 2i + 1,
// or for pixel i at full chroma width), into BGRA with opaque alpha.
void yuvToBgraRowScalar(const YuvToBgraTerms& terms, const uint8_t* y, const uint8_t* u, const uint8_t* v,
    uint8_t* out, int first, int width, ChromaWidth chroma = ChromaWidth::half);

// Vectorised kernels on x86-64: SSE2 (every such processor) eight pixels at a time, AVX2 sixteen.
enum class YuvToBgraKernel { sse2, avx2 };

// The vectorised kernels this processor runs, the widest last; none on other processors.
std::vector<YuvToBgraKernel> vectorisedYuvToBgraKernels();

// As yuvToBgraRowScalar for pixels [0, n), n the largest multiple of the kernel's step within `width`; returns n.
// Only with a kernel of vectorisedYuvToBgraKernels().
int yuvToBgraRowVectorised(YuvToBgraKernel kernel, const YuvToBgraTerms& terms, const uint8_t* y, const uint8_t* u,
    const uint8_t* v, uint8_t* out, int width, ChromaWidth chroma = ChromaWidth::half);

// One row of a plane reduced `factor` times each way (2 or 4): sample i the rounded mean of the samples of rows
// `rows[0...rowCount)` in columns [factor * i, factor * i + factor) within `width`. `rowCount` is at most `factor`
// (fewer at the plane's bottom edge); writes ceil(width / factor) samples. Vectorised where the processor allows,
// with the same bytes as the scalar loop.
void boxReducedRow(const uint8_t* const* rows, int rowCount, int factor, int width, uint8_t* out);
void boxReducedRowScalar(const uint8_t* const* rows, int rowCount, int factor, int first, int width, uint8_t* out);

} // namespace platform::media::detail
