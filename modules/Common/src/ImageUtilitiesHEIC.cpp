#include <Common/ImageUtilitiesHEIC.hpp>

#include <libheif/heif.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace common {
namespace {

class HEICErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "common::HEICError"; }

    std::string message(int value) const override
    {
        switch (static_cast<HEICError>(value)) {
        case HEICError::heicNotSupported:
            return "HEIC writing is not supported";
        case HEICError::cgImageMissing:
            return "the image has no pixels";
        case HEICError::couldNotFinalize:
            return "the HEIC data could not be finished";
        }
        return "unknown HEIC error";
    }
};

struct ContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct EncoderDeleter {
    void operator()(heif_encoder* encoder) const { heif_encoder_release(encoder); }
};
struct ImageDeleter {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};

[[noreturn]] void fail(HEICError error)
{
    throw std::system_error(error);
}

heif_error appendToByteArray(heif_context*, const void* data, size_t size, void* userdata)
{
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    return { heif_error_Ok, heif_suberror_Unspecified, "" };
}

// The image's pixels in a new interleaved RGB(A) libheif image, straight (not premultiplied) alpha.
std::unique_ptr<heif_image, ImageDeleter> makeHeifImage(const QImage& image)
{
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    heif_image* raw = nullptr;
    if (heif_image_create(pixels.width(), pixels.height(), heif_colorspace_RGB,
            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &raw)
            .code
        != heif_error_Ok) {
        fail(HEICError::couldNotFinalize);
    }
    std::unique_ptr<heif_image, ImageDeleter> heifImage(raw);
    if (heif_image_add_plane(heifImage.get(), heif_channel_interleaved, pixels.width(), pixels.height(), 8).code
        != heif_error_Ok) {
        fail(HEICError::couldNotFinalize);
    }
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(heifImage.get(), heif_channel_interleaved, &stride);
    if (plane == nullptr) {
        fail(HEICError::couldNotFinalize);
    }
    const auto rowBytes = static_cast<size_t>(pixels.width() * (alpha ? 4 : 3));
    for (int y = 0; y < pixels.height(); ++y) {
        std::memcpy(plane + static_cast<ptrdiff_t>(y) * stride, pixels.constScanLine(y), rowBytes);
    }
    return heifImage;
}

std::once_flag heicProbeOnce;
std::atomic<bool> heicWritingSupported { false };

} // namespace

const std::error_category& heicErrorCategory() noexcept
{
    static const HEICErrorCategory category;
    return category;
}

std::error_code make_error_code(HEICError error) noexcept
{
    return { static_cast<int>(error), heicErrorCategory() };
}

void hash(platform::hashing::Hasher& hasher, HEICError error)
{
    hasher.combine(static_cast<int>(error));
}

bool Constants::isHEICWritingSupported()
{
    std::call_once(
        heicProbeOnce, [] { heicWritingSupported.store(heif_have_encoder_for_format(heif_compression_HEVC) != 0); });
    return heicWritingSupported.load();
}

void Constants::setHEICWritingSupported(bool supported)
{
    // A later write replaces the probe, which then never runs.
    std::call_once(heicProbeOnce, [] {});
    heicWritingSupported.store(supported);
}

QByteArray heicData(const QImage& image, double compressionQuality)
{
    std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    heif_encoder* rawEncoder = nullptr;
    if (!context
        || heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder).code
            != heif_error_Ok) {
        fail(HEICError::heicNotSupported);
    }
    const std::unique_ptr<heif_encoder, EncoderDeleter> encoder(rawEncoder);
    if (image.isNull()) {
        fail(HEICError::cgImageMissing);
    }
    const double quality = std::isfinite(compressionQuality) ? std::clamp(compressionQuality, 0.0, 1.0) : 1.0;
    heif_encoder_set_lossy_quality(encoder.get(), static_cast<int>(std::lround(quality * 100)));

    const auto heifImage = makeHeifImage(image);
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_encode_image(context.get(), heifImage.get(), encoder.get(), nullptr, &rawHandle).code
        != heif_error_Ok) {
        fail(HEICError::couldNotFinalize);
    }
    const std::unique_ptr<heif_image_handle, HandleDeleter> handle(rawHandle);

    QByteArray data;
    heif_writer writer { 1, appendToByteArray };
    if (heif_context_write(context.get(), &writer, &data).code != heif_error_Ok || data.isEmpty()) {
        fail(HEICError::couldNotFinalize);
    }
    return data;
}

} // namespace common
