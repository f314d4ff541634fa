#include "PictureConverter.hpp"

#include "BandPool.hpp"
#include "YuvRgbRows.hpp"
#include "platform/media/MediaError.hpp"

#include <algorithm>
#include <thread>

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace platform::media::detail {

namespace {

bool isRgb(AVPixelFormat format)
{
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor != nullptr && (descriptor->flags & AV_PIX_FMT_FLAG_RGB) != 0;
}

// Without scaling, a picture nothing changes must keep its colours through the conversion to RGB and back: chroma
// samples are repeated over the pixels they cover on the way to RGB and averaged over them on the way back, with
// exact rounding, which restores them (bicubic chroma on both ways costs 9 dB of PSNR on sharp colour edges).
int conversionFlags(AVPixelFormat from, QSize fromSize, QSize toSize)
{
    if (fromSize != toSize) {
        return SWS_BICUBIC;
    }
    return isRgb(from) ? SWS_AREA | SWS_ACCURATE_RND : SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT;
}

bool convertsRows(AVPixelFormat from, QSize fromSize, AVPixelFormat to, QSize toSize, int reduction)
{
    if (reduction > 1) {
        return YuvToBgraRows::converts(from, reduction) && to == AV_PIX_FMT_BGRA
            && toSize == reducedSize(fromSize, reduction);
    }
    if (fromSize != toSize) {
        return false;
    }
    if (YuvToBgraRows::converts(from) && to == AV_PIX_FMT_BGRA) {
        return true;
    }
    return (from == AV_PIX_FMT_RGBA || from == AV_PIX_FMT_BGRA) && to == AV_PIX_FMT_YUV420P
        && fromSize.width() % 2 == 0 && fromSize.height() % 2 == 0;
}

// swscale's colour until one is set: BT.601, video range.
constexpr YuvColour unsetColour { SWS_CS_DEFAULT, false };

} // namespace

PictureConverter::PictureConverter(AVPixelFormat from, QSize fromSize, AVPixelFormat to, QSize toSize, int threads)
    : PictureConverter(from, fromSize, to, toSize, 1, threads)
{
}

PictureConverter::PictureConverter(AVPixelFormat from, QSize fromSize, QSize toSize, int reduction, int threads)
    : PictureConverter(from, fromSize, AV_PIX_FMT_BGRA, toSize, reduction, threads)
{
}

PictureConverter::PictureConverter(
    AVPixelFormat from, QSize fromSize, AVPixelFormat to, QSize toSize, int reduction, int threads)
    : from_(from)
    , to_(to)
    , fromSize_(fromSize)
    , size_(toSize)
{
    if (convertsRows(from, fromSize, to, toSize, reduction)) {
        reduction_ = reduction;
        const int cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
        bands_ = std::make_unique<BandPool>(threads == 0 ? cores : std::max(1, threads));
        setYuvColour(unsetColour);
        return;
    }
    context_.reset(sws_alloc_context());
    if (!context_) {
        throw std::bad_alloc();
    }
    av_opt_set_int(context_.get(), "srcw", fromSize.width(), 0);
    av_opt_set_int(context_.get(), "srch", fromSize.height(), 0);
    av_opt_set_int(context_.get(), "src_format", from, 0);
    av_opt_set_int(context_.get(), "dstw", toSize.width(), 0);
    av_opt_set_int(context_.get(), "dsth", toSize.height(), 0);
    av_opt_set_int(context_.get(), "dst_format", to, 0);
    av_opt_set_int(context_.get(), "sws_flags", conversionFlags(from, fromSize, toSize), 0);
    av_opt_set_int(context_.get(), "threads", threads, 0);
    if (sws_init_context(context_.get(), nullptr, nullptr) < 0) {
        throw MediaException(MediaError::unsupportedCodec,
            std::string("no conversion from ") + av_get_pix_fmt_name(from) + " to " + av_get_pix_fmt_name(to));
    }
}

PictureConverter::~PictureConverter() = default;

void PictureConverter::setYuvColour(YuvColour colour)
{
    if (bands_) {
        if (to_ == AV_PIX_FMT_BGRA) {
            toBgra_ = std::make_unique<YuvToBgraRows>(colour, from_, reduction_);
        } else {
            toYuv_ = std::make_unique<RgbToYuvRows>(colour, from_);
        }
        return;
    }
    const int* coefficients = sws_getCoefficients(colour.matrix);
    const int* rgb = sws_getCoefficients(SWS_CS_DEFAULT);
    const bool fromRgb = isRgb(from_);
    sws_setColorspaceDetails(context_.get(), fromRgb ? rgb : coefficients, fromRgb ? 1 : int(colour.fullRange),
        fromRgb ? coefficients : rgb, fromRgb ? int(colour.fullRange) : 1, 0, 1 << 16, 1 << 16);
}

void PictureConverter::convert(const AVFrame& source, AVFrame& destination)
{
    if (bands_) {
        convertInBands(source, destination);
        return;
    }
    if (const int converted = sws_scale_frame(context_.get(), &destination, &source); converted < 0) {
        throw MediaException(MediaError::decodeFailed, "picture conversion: " + errorText(converted));
    }
}

void PictureConverter::convertInBands(const AVFrame& source, AVFrame& destination)
{
    if (source.format != from_ || destination.format != to_ || source.width != fromSize_.width()
        || source.height != fromSize_.height() || destination.width != size_.width()
        || destination.height != size_.height()) {
        throw MediaException(MediaError::invalidDimensions, "picture conversion: frames of another layout");
    }
    // Several bands a thread, so that a thread held up elsewhere delays little.
    const int rows = toBgra_ ? size_.height() : size_.height() / 2;
    const int bandCount = std::min(rows, bands_->threads() * 4);
    bands_->run(bandCount, [&](int band) {
        const int first = rows * band / bandCount;
        const int end = rows * (band + 1) / bandCount;
        if (toBgra_) {
            toBgra_->convert(source, destination, first, end);
        } else {
            toYuv_->convert(source, destination, first, end);
        }
    });
}

YuvColour yuvColour(YuvMatrix matrix, bool fullRange)
{
    switch (matrix) {
    case YuvMatrix::bt601:
        return { SWS_CS_ITU601, fullRange };
    case YuvMatrix::bt709:
        return { SWS_CS_ITU709, fullRange };
    case YuvMatrix::smpte240m:
        return { SWS_CS_SMPTE240M, fullRange };
    case YuvMatrix::fcc:
        return { SWS_CS_FCC, fullRange };
    case YuvMatrix::bt2020:
        return { SWS_CS_BT2020, fullRange };
    }
    return { SWS_CS_ITU709, fullRange };
}

YuvMatrix yuvMatrix(int swsMatrix)
{
    switch (swsMatrix) {
    case SWS_CS_ITU709:
        return YuvMatrix::bt709;
    case SWS_CS_SMPTE240M:
        return YuvMatrix::smpte240m;
    case SWS_CS_FCC:
        return YuvMatrix::fcc;
    case SWS_CS_BT2020:
        return YuvMatrix::bt2020;
    default:
        return YuvMatrix::bt601;
    }
}

QSize reducedSize(QSize size, int reduction)
{
    return { (size.width() + reduction - 1) / reduction, (size.height() + reduction - 1) / reduction };
}

FramePtr borrowedFrame(AVPixelFormat format, QSize size, uint8_t* const planes[4], const int strides[4])
{
    FramePtr frame = makeFrame();
    frame->format = format;
    frame->width = size.width();
    frame->height = size.height();
    for (int plane = 0; plane < 4; ++plane) {
        frame->data[plane] = planes[plane];
        frame->linesize[plane] = strides[plane];
    }
    // A reference that frees nothing: the converter takes references to the frame instead of copying its planes.
    frame->buf[0] = av_buffer_create(planes[0], 0, [](void*, uint8_t*) { }, nullptr, 0);
    if (frame->buf[0] == nullptr) {
        throw std::bad_alloc();
    }
    return frame;
}

} // namespace platform::media::detail
