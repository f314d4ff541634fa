#include "KeyedYuvRows.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace record {

namespace {

// The key shader's chroma from full-range RGB (the same coefficients as the key colour's maskCr and maskCb).
constexpr double crFromRed = 0.5;
constexpr double crFromGreen = -0.418687589;
constexpr double crFromBlue = -0.081312411;
constexpr double cbFromRed = -0.168735892;
constexpr double cbFromGreen = -0.331264108;
constexpr double cbFromBlue = 0.5;

float coverageOf(float t) { return t * t * (3.0F - (t + t)) * 256.0F + 0.5F; }

} // namespace

ChromaKeyTerms chromaKeyTerms(const common::ChromaFilter& key, platform::media::YuvMatrix matrix, bool fullRange)
{
    // The red and blue weights of the matrix's luma; the readers take other matrices for BT.601 as well.
    const double kr = matrix == platform::media::YuvMatrix::bt709 ? 0.2126 : 0.299;
    const double kb = matrix == platform::media::YuvMatrix::bt709 ? 0.0722 : 0.114;
    const double kg = 1.0 - kr - kb;
    const double steps = fullRange ? 255.0 : 224.0; // chroma steps across -0.5...0.5
    // RGB of one step of U, and of V, from the readers' conversion (luma adds to R, G and B alike and cancels).
    const double greenFromU = -2 * kb * (1 - kb) / kg / steps;
    const double blueFromU = 2 * (1 - kb) / steps;
    const double redFromV = 2 * (1 - kr) / steps;
    const double greenFromV = -2 * kr * (1 - kr) / kg / steps;
    ChromaKeyTerms terms;
    terms.crFromU = static_cast<float>(crFromGreen * greenFromU + crFromBlue * blueFromU);
    terms.crFromV = static_cast<float>(crFromRed * redFromV + crFromGreen * greenFromV);
    terms.cbFromU = static_cast<float>(cbFromGreen * greenFromU + cbFromBlue * blueFromU);
    terms.cbFromV = static_cast<float>(cbFromRed * redFromV + cbFromGreen * greenFromV);
    terms.keyCr = key.maskCr();
    terms.keyCb = key.maskCb();
    terms.threshold = key.threshold();
    terms.perSmoothing = key.smoothing() > 0 ? 1.0F / key.smoothing() : std::numeric_limits<float>::max();
    return terms;
}

void keyCoverageRowScalar(
    const ChromaKeyTerms& terms, const std::uint8_t* u, const std::uint8_t* v, Coverage* coverage, int first, int count)
{
    for (int index = first; index < count; ++index) {
        const auto uc = static_cast<float>(u[index] - 128);
        const auto vc = static_cast<float>(v[index] - 128);
        const float cr = uc * terms.crFromU + vc * terms.crFromV;
        const float cb = uc * terms.cbFromU + vc * terms.cbFromV;
        const float dr = cr - terms.keyCr;
        const float db = cb - terms.keyCb;
        const float distance = std::sqrt(dr * dr + db * db);
        const float t = std::min(std::max((distance - terms.threshold) * terms.perSmoothing, 0.0F), 1.0F);
        coverage[index] = static_cast<Coverage>(static_cast<int>(coverageOf(t)));
    }
}

void blendRowScalar(const std::uint8_t* below, const std::uint8_t* layer, const Coverage* coverage, std::uint8_t* out,
    int first, int count, CoverageStep step)
{
    const int shift = step == CoverageStep::two ? 1 : 0;
    for (int index = first; index < count; ++index) {
        const int shown = coverage[index >> shift];
        out[index] = static_cast<std::uint8_t>((below[index] * (256 - shown) + layer[index] * shown + 128) >> 8);
    }
}

void chromaMeanRowScalar(
    const std::uint8_t* top, const std::uint8_t* under, std::uint8_t* out, int first, int count, int width)
{
    for (int index = first; index < count; ++index) {
        const int left = index * 2;
        const int right = std::min(left + 1, width - 1);
        out[index] = static_cast<std::uint8_t>((top[left] + top[right] + under[left] + under[right] + 2) >> 2);
    }
}

#if defined(__x86_64__)

namespace {

// The sums of the eight pairs of sixteen samples, in 16 bits.
__m128i pairSumsSse2(__m128i samples)
{
    return _mm_add_epi16(_mm_and_si128(samples, _mm_set1_epi16(0xFF)), _mm_srli_epi16(samples, 8));
}

int chromaMeanRowSse2(const std::uint8_t* top, const std::uint8_t* under, std::uint8_t* out, int count)
{
    const int end = count / 8 * 8;
    for (int index = 0; index < end; index += 8) {
        const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + index * 2));
        const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + index * 2));
        const __m128i sums = _mm_add_epi16(_mm_add_epi16(pairSumsSse2(upper), pairSumsSse2(lower)), _mm_set1_epi16(2));
        const __m128i means = _mm_srli_epi16(sums, 2);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + index), _mm_packus_epi16(means, means));
    }
    return end;
}

__attribute__((target("avx2"))) __m256i pairSumsAvx2(__m256i samples)
{
    return _mm256_add_epi16(_mm256_and_si256(samples, _mm256_set1_epi16(0xFF)), _mm256_srli_epi16(samples, 8));
}

__attribute__((target("avx2"))) int chromaMeanRowAvx2(
    const std::uint8_t* top, const std::uint8_t* under, std::uint8_t* out, int count)
{
    const __m256i rounding = _mm256_set1_epi16(2);
    const int end = count / 16 * 16;
    for (int index = 0; index < end; index += 16) {
        const __m256i upper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + index * 2));
        const __m256i lower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + index * 2));
        const __m256i means = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(pairSumsAvx2(upper), pairSumsAvx2(lower)), rounding), 2);
        // Packing works within each 128-bit lane: means 0-7 and 8-15 land in the low quadwords of the two lanes.
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(means, means), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + index), _mm256_castsi256_si128(bytes));
    }
    return end;
}

// Four samples of a row, centred on 128, as floats.
__m128 centredSse2(const std::uint8_t* samples)
{
    std::int32_t four = 0;
    std::memcpy(&four, samples, sizeof four);
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
    return _mm_cvtepi32_ps(_mm_sub_epi32(_mm_unpacklo_epi16(words, zero), _mm_set1_epi32(128)));
}

__m128i coverageSse2(const ChromaKeyTerms& terms, const std::uint8_t* u, const std::uint8_t* v)
{
    const __m128 uc = centredSse2(u);
    const __m128 vc = centredSse2(v);
    const __m128 cr = _mm_add_ps(_mm_mul_ps(uc, _mm_set1_ps(terms.crFromU)), _mm_mul_ps(vc, _mm_set1_ps(terms.crFromV)));
    const __m128 cb = _mm_add_ps(_mm_mul_ps(uc, _mm_set1_ps(terms.cbFromU)), _mm_mul_ps(vc, _mm_set1_ps(terms.cbFromV)));
    const __m128 dr = _mm_sub_ps(cr, _mm_set1_ps(terms.keyCr));
    const __m128 db = _mm_sub_ps(cb, _mm_set1_ps(terms.keyCb));
    const __m128 distance = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dr, dr), _mm_mul_ps(db, db)));
    const __m128 scaled = _mm_mul_ps(_mm_sub_ps(distance, _mm_set1_ps(terms.threshold)), _mm_set1_ps(terms.perSmoothing));
    // max then min, as the scalar kernel: a NaN never arises (the distance is finite).
    const __m128 t = _mm_min_ps(_mm_max_ps(scaled, _mm_setzero_ps()), _mm_set1_ps(1.0F));
    const __m128 smooth = _mm_mul_ps(_mm_mul_ps(t, t), _mm_sub_ps(_mm_set1_ps(3.0F), _mm_add_ps(t, t)));
    return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(smooth, _mm_set1_ps(256.0F)), _mm_set1_ps(0.5F)));
}

int keyCoverageRowSse2(const ChromaKeyTerms& terms, const std::uint8_t* u, const std::uint8_t* v, Coverage* coverage, int count)
{
    const int end = count / 8 * 8;
    for (int index = 0; index < end; index += 8) {
        const __m128i words = _mm_packs_epi32(
            coverageSse2(terms, u + index, v + index), coverageSse2(terms, u + index + 4, v + index + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(coverage + index), words);
    }
    return end;
}

// Eight samples: (below * (256 - shown) + layer * shown + 128) >> 8, which stays within 16 unsigned bits.
__m128i blendedSse2(__m128i below, __m128i layer, __m128i shown)
{
    const __m128i kept = _mm_sub_epi16(_mm_set1_epi16(256), shown);
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(below, kept), _mm_mullo_epi16(layer, shown)),
        _mm_set1_epi16(128));
    return _mm_srli_epi16(sum, 8);
}

int blendRowSse2(const std::uint8_t* below, const std::uint8_t* layer, const Coverage* coverage, std::uint8_t* out,
    int count, CoverageStep step)
{
    const __m128i zero = _mm_setzero_si128();
    const int end = count / 8 * 8;
    for (int index = 0; index < end; index += 8) {
        const __m128i belowWords = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(below + index)), zero);
        const __m128i layerWords = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(layer + index)), zero);
        __m128i shown;
        if (step == CoverageStep::two) {
            const __m128i four = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage + index / 2));
            shown = _mm_unpacklo_epi16(four, four);
        } else {
            shown = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage + index));
        }
        const __m128i blended = blendedSse2(belowWords, layerWords, shown);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + index), _mm_packus_epi16(blended, blended));
    }
    return end;
}

// AVX2 without FMA: a fused multiply-add rounds once where the scalar kernel rounds twice.
__attribute__((target("avx2"))) __m256 centredAvx2(const std::uint8_t* samples)
{
    const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples));
    return _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_cvtepu8_epi32(eight), _mm256_set1_epi32(128)));
}

__attribute__((target("avx2"))) int keyCoverageRowAvx2(
    const ChromaKeyTerms& terms, const std::uint8_t* u, const std::uint8_t* v, Coverage* coverage, int count)
{
    const __m256 crFromU = _mm256_set1_ps(terms.crFromU);
    const __m256 crFromV = _mm256_set1_ps(terms.crFromV);
    const __m256 cbFromU = _mm256_set1_ps(terms.cbFromU);
    const __m256 cbFromV = _mm256_set1_ps(terms.cbFromV);
    const __m256 keyCr = _mm256_set1_ps(terms.keyCr);
    const __m256 keyCb = _mm256_set1_ps(terms.keyCb);
    const __m256 threshold = _mm256_set1_ps(terms.threshold);
    const __m256 perSmoothing = _mm256_set1_ps(terms.perSmoothing);
    const __m256 one = _mm256_set1_ps(1.0F);
    const __m256 three = _mm256_set1_ps(3.0F);
    const __m256 steps = _mm256_set1_ps(256.0F);
    const __m256 half = _mm256_set1_ps(0.5F);
    const int end = count / 8 * 8;
    for (int index = 0; index < end; index += 8) {
        const __m256 uc = centredAvx2(u + index);
        const __m256 vc = centredAvx2(v + index);
        const __m256 cr = _mm256_add_ps(_mm256_mul_ps(uc, crFromU), _mm256_mul_ps(vc, crFromV));
        const __m256 cb = _mm256_add_ps(_mm256_mul_ps(uc, cbFromU), _mm256_mul_ps(vc, cbFromV));
        const __m256 dr = _mm256_sub_ps(cr, keyCr);
        const __m256 db = _mm256_sub_ps(cb, keyCb);
        const __m256 distance = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dr, dr), _mm256_mul_ps(db, db)));
        const __m256 scaled = _mm256_mul_ps(_mm256_sub_ps(distance, threshold), perSmoothing);
        const __m256 t = _mm256_min_ps(_mm256_max_ps(scaled, _mm256_setzero_ps()), one);
        const __m256 smooth = _mm256_mul_ps(_mm256_mul_ps(t, t), _mm256_sub_ps(three, _mm256_add_ps(t, t)));
        const __m256i whole = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(smooth, steps), half));
        // Packing works within each 128-bit lane: words 0-3 and 4-7 land in the low quadwords of the two lanes.
        const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(whole, whole), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(coverage + index), _mm256_castsi256_si128(words));
    }
    return end;
}

__attribute__((target("avx2"))) int blendRowAvx2(const std::uint8_t* below, const std::uint8_t* layer,
    const Coverage* coverage, std::uint8_t* out, int count, CoverageStep step)
{
    const __m256i full = _mm256_set1_epi16(256);
    const __m256i rounding = _mm256_set1_epi16(128);
    const int end = count / 16 * 16;
    for (int index = 0; index < end; index += 16) {
        const __m256i belowWords = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(below + index)));
        const __m256i layerWords = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(layer + index)));
        __m256i shown;
        if (step == CoverageStep::two) {
            const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage + index / 2));
            shown = _mm256_set_m128i(_mm_unpackhi_epi16(eight, eight), _mm_unpacklo_epi16(eight, eight));
        } else {
            shown = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(coverage + index));
        }
        const __m256i kept = _mm256_sub_epi16(full, shown);
        const __m256i sum = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(belowWords, kept), _mm256_mullo_epi16(layerWords, shown)), rounding);
        const __m256i blended = _mm256_srli_epi16(sum, 8);
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(blended, blended), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + index), _mm256_castsi256_si128(bytes));
    }
    return end;
}

} // namespace

std::vector<KeyedRowsKernel> vectorisedKeyedRowsKernels()
{
    if (__builtin_cpu_supports("avx2")) {
        return { KeyedRowsKernel::sse2, KeyedRowsKernel::avx2 };
    }
    return { KeyedRowsKernel::sse2 };
}

int keyCoverageRowVectorised(KeyedRowsKernel kernel, const ChromaKeyTerms& terms, const std::uint8_t* u,
    const std::uint8_t* v, Coverage* coverage, int count)
{
    return kernel == KeyedRowsKernel::avx2 ? keyCoverageRowAvx2(terms, u, v, coverage, count)
                                           : keyCoverageRowSse2(terms, u, v, coverage, count);
}

int chromaMeanRowVectorised(
    KeyedRowsKernel kernel, const std::uint8_t* top, const std::uint8_t* under, std::uint8_t* out, int count)
{
    return kernel == KeyedRowsKernel::avx2 ? chromaMeanRowAvx2(top, under, out, count)
                                           : chromaMeanRowSse2(top, under, out, count);
}

int blendRowVectorised(KeyedRowsKernel kernel, const std::uint8_t* below, const std::uint8_t* layer,
    const Coverage* coverage, std::uint8_t* out, int count, CoverageStep step)
{
    return kernel == KeyedRowsKernel::avx2 ? blendRowAvx2(below, layer, coverage, out, count, step)
                                           : blendRowSse2(below, layer, coverage, out, count, step);
}

#else

std::vector<KeyedRowsKernel> vectorisedKeyedRowsKernels() { return {}; }

int keyCoverageRowVectorised(
    KeyedRowsKernel, const ChromaKeyTerms&, const std::uint8_t*, const std::uint8_t*, Coverage*, int)
{
    return 0;
}

int blendRowVectorised(KeyedRowsKernel, const std::uint8_t*, const std::uint8_t*, const Coverage*, std::uint8_t*, int,
    CoverageStep)
{
    return 0;
}

int chromaMeanRowVectorised(KeyedRowsKernel, const std::uint8_t*, const std::uint8_t*, std::uint8_t*, int) { return 0; }

#endif

} // namespace record
