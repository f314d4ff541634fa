#include "YuvToBgraKernels.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform::media::detail {

namespace {

uint32_t channel(float luma, float term)
{
    return static_cast<uint32_t>(std::clamp(static_cast<int>(luma + term), 0, 255));
}

uint32_t pixel(float luma, float red, float green, float blue)
{
    return channel(luma, blue) | channel(luma, green) << 8 | channel(luma, red) << 16 | 0xFF000000U; // blue first
}

} // namespace

void yuvToBgraRowScalar(const YuvToBgraTerms& terms, const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out,
    int first, int width, ChromaWidth chromaWidth)
{
    const int covered = chromaWidth == ChromaWidth::full ? 1 : 2;
    const auto lumaOf
        = [&terms](uint8_t sample) { return static_cast<float>(sample - terms.lumaOffset) * terms.lumaScale + 0.5F; };
    for (int column = first; column < width;) {
        const auto chroma = static_cast<std::size_t>(column / covered);
        const auto uc = static_cast<float>(u[chroma] - 128);
        const auto vc = static_cast<float>(v[chroma] - 128);
        const float red = vc * terms.redFromV;
        const float green = uc * terms.greenFromU + vc * terms.greenFromV;
        const float blue = uc * terms.blueFromU;
        // The rest of the chroma sample's pixels: two, or one at an odd start or an odd end (one at full width).
        const int end = std::min(width, (column / covered + 1) * covered);
        for (; column < end; ++column) {
            const uint32_t bgra = pixel(lumaOf(y[column]), red, green, blue);
            std::memcpy(out + static_cast<std::ptrdiff_t>(column) * 4, &bgra, 4);
        }
    }
}

void boxReducedRowScalar(const uint8_t* const* rows, int rowCount, int factor, int first, int width, uint8_t* out)
{
    const int outWidth = (width + factor - 1) / factor;
    for (int sample = first; sample < outWidth; ++sample) {
        const int begin = sample * factor;
        const int end = std::min(width, begin + factor);
        int sum = 0;
        for (int row = 0; row < rowCount; ++row) {
            for (int column = begin; column < end; ++column) {
                sum += rows[row][column];
            }
        }
        const int count = rowCount * (end - begin);
        out[sample] = static_cast<uint8_t>((sum + count / 2) / count);
    }
}

#if defined(__x86_64__)

namespace {

// The same operations as the scalar kernel, on four pixels at a time.
template <ChromaWidth chromaWidth>
int rowSse2(const YuvToBgraTerms& terms, const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int width)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i lumaOffset = _mm_set1_epi32(terms.lumaOffset);
    const __m128i chromaOffset = _mm_set1_epi32(128);
    const __m128 lumaScale = _mm_set1_ps(terms.lumaScale);
    const __m128 half = _mm_set1_ps(0.5F);
    const __m128i opaque = _mm_set1_epi8(static_cast<char>(0xFF));
    const auto widened = [&zero](__m128i bytes) { return _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero); };
    const auto chromaOf = [&](const uint8_t* samples) {
        int32_t four = 0;
        std::memcpy(&four, samples, 4);
        return _mm_cvtepi32_ps(_mm_sub_epi32(widened(_mm_cvtsi32_si128(four)), chromaOffset));
    };
    const auto lumaOf = [&](__m128i samples) {
        return _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_sub_epi32(samples, lumaOffset)), lumaScale), half);
    };
    // Eight pixels' channel, truncated; the saturating packs clamp it to 0...255.
    const auto channel = [](__m128 firstLuma, __m128 secondLuma, __m128 firstTerm, __m128 secondTerm) {
        const __m128i words = _mm_packs_epi32(
            _mm_cvttps_epi32(_mm_add_ps(firstLuma, firstTerm)), _mm_cvttps_epi32(_mm_add_ps(secondLuma, secondTerm)));
        return _mm_packus_epi16(words, words);
    };
    struct Terms {
        __m128 red;
        __m128 green;
        __m128 blue;
    };
    // The chroma terms of four chroma samples.
    const auto termsOf = [&](const uint8_t* uSamples, const uint8_t* vSamples) {
        const __m128 uc = chromaOf(uSamples);
        const __m128 vc = chromaOf(vSamples);
        return Terms { _mm_mul_ps(vc, _mm_set1_ps(terms.redFromV)),
            _mm_add_ps(_mm_mul_ps(uc, _mm_set1_ps(terms.greenFromU)), _mm_mul_ps(vc, _mm_set1_ps(terms.greenFromV))),
            _mm_mul_ps(uc, _mm_set1_ps(terms.blueFromU)) };
    };
    const int end = width / 8 * 8;
    for (int column = 0; column < end; column += 8) {
        Terms first {};
        Terms second {};
        if constexpr (chromaWidth == ChromaWidth::full) {
            first = termsOf(u + column, v + column);
            second = termsOf(u + column + 4, v + column + 4);
        } else {
            // Each of four chroma samples covers two pixels.
            const Terms both = termsOf(u + column / 2, v + column / 2);
            first = { _mm_unpacklo_ps(both.red, both.red), _mm_unpacklo_ps(both.green, both.green),
                _mm_unpacklo_ps(both.blue, both.blue) };
            second = { _mm_unpackhi_ps(both.red, both.red), _mm_unpackhi_ps(both.green, both.green),
                _mm_unpackhi_ps(both.blue, both.blue) };
        }
        const __m128i lumaSamples
            = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y + column)), zero);
        const __m128 firstLuma = lumaOf(_mm_unpacklo_epi16(lumaSamples, zero));
        const __m128 secondLuma = lumaOf(_mm_unpackhi_epi16(lumaSamples, zero));
        const __m128i blueGreen = _mm_unpacklo_epi8(channel(firstLuma, secondLuma, first.blue, second.blue),
            channel(firstLuma, secondLuma, first.green, second.green));
        const __m128i redAlpha = _mm_unpacklo_epi8(channel(firstLuma, secondLuma, first.red, second.red), opaque);
        auto* pixels = reinterpret_cast<__m128i*>(out + static_cast<std::ptrdiff_t>(column) * 4);
        _mm_storeu_si128(pixels, _mm_unpacklo_epi16(blueGreen, redAlpha));
        _mm_storeu_si128(pixels + 1, _mm_unpackhi_epi16(blueGreen, redAlpha));
    }
    return end;
}

__attribute__((target("avx2"))) __m256 centred(__m128i samples, __m256i offset)
{
    return _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_cvtepu8_epi32(samples), offset));
}

__attribute__((target("avx2"))) __m256i clampedChannel(__m256 luma, __m256 term)
{
    const __m256i truncated = _mm256_cvttps_epi32(_mm256_add_ps(luma, term));
    return _mm256_min_epi32(_mm256_max_epi32(truncated, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

// Eight pixels' channels (luma plus chroma term), truncated and clamped, packed as BGRA.
__attribute__((target("avx2"))) __m256i packed(__m256 luma, __m256 red, __m256 green, __m256 blue)
{
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000U));
    return _mm256_or_si256(
        _mm256_or_si256(clampedChannel(luma, blue), _mm256_slli_epi32(clampedChannel(luma, green), 8)),
        _mm256_or_si256(_mm256_slli_epi32(clampedChannel(luma, red), 16), alpha));
}

// The conversion's factors, each in every lane.
struct Avx2Terms {
    __m256i lumaOffset;
    __m256i chromaOffset;
    __m256 lumaScale;
    __m256 half;
    __m256 redFromV;
    __m256 greenFromU;
    __m256 greenFromV;
    __m256 blueFromU;
};

__attribute__((target("avx2"))) Avx2Terms avx2Terms(const YuvToBgraTerms& terms)
{
    return { _mm256_set1_epi32(terms.lumaOffset), _mm256_set1_epi32(128), _mm256_set1_ps(terms.lumaScale),
        _mm256_set1_ps(0.5F), _mm256_set1_ps(terms.redFromV), _mm256_set1_ps(terms.greenFromU),
        _mm256_set1_ps(terms.greenFromV), _mm256_set1_ps(terms.blueFromU) };
}

// The chroma terms of eight chroma samples.
struct Avx2Chroma {
    __m256 red;
    __m256 green;
    __m256 blue;
};

__attribute__((target("avx2"))) Avx2Chroma avx2Chroma(const Avx2Terms& terms, const uint8_t* u, const uint8_t* v)
{
    const __m256 uc = centred(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(u)), terms.chromaOffset);
    const __m256 vc = centred(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v)), terms.chromaOffset);
    return { _mm256_mul_ps(vc, terms.redFromV),
        _mm256_add_ps(_mm256_mul_ps(uc, terms.greenFromU), _mm256_mul_ps(vc, terms.greenFromV)),
        _mm256_mul_ps(uc, terms.blueFromU) };
}

// Eight luma samples, scaled, with the half that makes the truncation round.
__attribute__((target("avx2"))) __m256 avx2Luma(const Avx2Terms& terms, __m128i samples)
{
    return _mm256_add_ps(_mm256_mul_ps(centred(samples, terms.lumaOffset), terms.lumaScale), terms.half);
}

// At full chroma width: eight pixels, each with its own chroma sample.
__attribute__((target("avx2"))) int rowAvx2FullChroma(
    const YuvToBgraTerms& factors, const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int width)
{
    const Avx2Terms terms = avx2Terms(factors);
    const int end = width / 8 * 8;
    for (int column = 0; column < end; column += 8) {
        const Avx2Chroma chroma = avx2Chroma(terms, u + column, v + column);
        const __m256 luma = avx2Luma(terms, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(y + column)));
        const __m256i pixels = packed(luma, chroma.red, chroma.green, chroma.blue);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + static_cast<std::ptrdiff_t>(column) * 4), pixels);
    }
    return end;
}

// Sixteen pixels' channel (luma plus chroma term), truncated, as saturated 16-bit words: pixels 0 to 3, 8 to 11,
// 4 to 7, 12 to 15.
__attribute__((target("avx2"))) __m256i packedWords(const __m256 (&luma)[2], const __m256 (&term)[2])
{
    return _mm256_packs_epi32(
        _mm256_cvttps_epi32(_mm256_add_ps(luma[0], term[0])), _mm256_cvttps_epi32(_mm256_add_ps(luma[1], term[1])));
}

// Sixteen pixels' channels (luma plus chroma term), truncated, as BGRA: pixels 0 to 7 in `first`, 8 to 15 in
// `second`. The saturating packs clamp to 0...255 as the scalar kernel does, with fewer steps than clamping each
// channel: packing works within each 128-bit half, which the byte shuffles and the unpacking put back in order.
__attribute__((target("avx2"))) void packedSixteen(const __m256 (&luma)[2], const __m256 (&red)[2],
    const __m256 (&green)[2], const __m256 (&blue)[2], __m256i& first, __m256i& second)
{
    // In each half: pixels 0 to 3 then 8 to 11 (4 to 7 then 12 to 15 in the upper half), blue then green bytes,
    // and red then alpha bytes; shuffled into pairs of bytes, pixel by pixel.
    const __m256i pairs = _mm256_setr_epi8(
        0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
    const __m256i blueGreen
        = _mm256_shuffle_epi8(_mm256_packus_epi16(packedWords(luma, blue), packedWords(luma, green)), pairs);
    const __m256i redAlpha
        = _mm256_shuffle_epi8(_mm256_packus_epi16(packedWords(luma, red), _mm256_set1_epi16(255)), pairs);
    first = _mm256_unpacklo_epi16(blueGreen, redAlpha);
    second = _mm256_unpackhi_epi16(blueGreen, redAlpha);
}

// AVX2 without FMA: a fused multiply-add rounds once where the scalar kernel rounds twice.
__attribute__((target("avx2"))) int rowAvx2(
    const YuvToBgraTerms& factors, const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int width)
{
    const Avx2Terms terms = avx2Terms(factors);
    // Each chroma sample covers two pixels: lanes 0 0 1 1 2 2 3 3, then 4 4 5 5 6 6 7 7.
    const __m256i firstHalf = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    const __m256i secondHalf = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    const int end = width / 16 * 16;
    for (int column = 0; column < end; column += 16) {
        const __m128i lumaSamples = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + column));
        const Avx2Chroma chroma = avx2Chroma(terms, u + column / 2, v + column / 2);
        const __m256 luma[2] = { avx2Luma(terms, lumaSamples), avx2Luma(terms, _mm_srli_si128(lumaSamples, 8)) };
        const __m256 red[2]
            = { _mm256_permutevar8x32_ps(chroma.red, firstHalf), _mm256_permutevar8x32_ps(chroma.red, secondHalf) };
        const __m256 green[2]
            = { _mm256_permutevar8x32_ps(chroma.green, firstHalf), _mm256_permutevar8x32_ps(chroma.green, secondHalf) };
        const __m256 blue[2]
            = { _mm256_permutevar8x32_ps(chroma.blue, firstHalf), _mm256_permutevar8x32_ps(chroma.blue, secondHalf) };
        __m256i first {};
        __m256i second {};
        packedSixteen(luma, red, green, blue, first, second);
        auto* pixels = reinterpret_cast<__m256i*>(out + static_cast<std::ptrdiff_t>(column) * 4);
        _mm256_storeu_si256(pixels, first);
        _mm256_storeu_si256(pixels + 1, second);
    }
    return end;
}

// Whole blocks of full height, sixteen columns at a time: eight samples at factor 2, four at factor 4; returns
// how many samples it wrote.
int boxReducedRowSse2(const uint8_t* const* rows, int factor, int width, uint8_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi16(1);
    const int blocks = width / 16;
    for (int block = 0; block < blocks; ++block) {
        __m128i low = zero;
        __m128i high = zero;
        for (int row = 0; row < factor; ++row) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[row] + block * 16));
            low = _mm_add_epi16(low, _mm_unpacklo_epi8(bytes, zero));
            high = _mm_add_epi16(high, _mm_unpackhi_epi8(bytes, zero));
        }
        // Sums of column pairs, eight of them.
        const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(low, ones), _mm_madd_epi16(high, ones));
        if (factor == 2) {
            const __m128i means = _mm_srli_epi16(_mm_add_epi16(pairs, _mm_set1_epi16(2)), 2);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + block * 8), _mm_packus_epi16(means, means));
        } else {
            const __m128i sums = _mm_madd_epi16(pairs, ones);
            const __m128i means = _mm_srli_epi32(_mm_add_epi32(sums, _mm_set1_epi32(8)), 4);
            const __m128i words = _mm_packs_epi32(means, means);
            const int four = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
            std::memcpy(out + block * 4, &four, 4);
        }
    }
    return blocks * (16 / factor);
}

} // namespace

std::vector<YuvToBgraKernel> vectorisedYuvToBgraKernels()
{
    if (__builtin_cpu_supports("avx2")) {
        return { YuvToBgraKernel::sse2, YuvToBgraKernel::avx2 };
    }
    return { YuvToBgraKernel::sse2 };
}

int yuvToBgraRowVectorised(YuvToBgraKernel kernel, const YuvToBgraTerms& terms, const uint8_t* y, const uint8_t* u,
    const uint8_t* v, uint8_t* out, int width, ChromaWidth chroma)
{
    if (chroma == ChromaWidth::full) {
        return kernel == YuvToBgraKernel::avx2 ? rowAvx2FullChroma(terms, y, u, v, out, width)
                                               : rowSse2<ChromaWidth::full>(terms, y, u, v, out, width);
    }
    return kernel == YuvToBgraKernel::avx2 ? rowAvx2(terms, y, u, v, out, width)
                                           : rowSse2<ChromaWidth::half>(terms, y, u, v, out, width);
}

void boxReducedRow(const uint8_t* const* rows, int rowCount, int factor, int width, uint8_t* out)
{
    const int done = rowCount == factor ? boxReducedRowSse2(rows, factor, width, out) : 0;
    boxReducedRowScalar(rows, rowCount, factor, done, width, out);
}

#else

std::vector<YuvToBgraKernel> vectorisedYuvToBgraKernels()
{
    return {};
}

void boxReducedRow(const uint8_t* const* rows, int rowCount, int factor, int width, uint8_t* out)
{
    boxReducedRowScalar(rows, rowCount, factor, 0, width, out);
}

int yuvToBgraRowVectorised(
    YuvToBgraKernel, const YuvToBgraTerms&, const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int, ChromaWidth)
{
    return 0;
}

#endif

} // namespace platform::media::detail
