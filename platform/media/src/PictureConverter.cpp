#include "PictureConverter.hpp"

#include "platform/media/MediaError.hpp"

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

} // namespace

PictureConverter::PictureConverter(AVPixelFormat from, QSize fromSize, AVPixelFormat to, QSize toSize, int threads)
    : context_(sws_alloc_context())
    , from_(from)
    , to_(to)
{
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

void PictureConverter::setYuvColour(YuvColour colour)
{
    const int* coefficients = sws_getCoefficients(colour.matrix);
    const int* rgb = sws_getCoefficients(SWS_CS_DEFAULT);
    const bool fromRgb = isRgb(from_);
    sws_setColorspaceDetails(context_.get(), fromRgb ? rgb : coefficients, fromRgb ? 1 : int(colour.fullRange),
        fromRgb ? coefficients : rgb, fromRgb ? int(colour.fullRange) : 1, 0, 1 << 16, 1 << 16);
}

void PictureConverter::convert(const AVFrame& source, AVFrame& destination)
{
    if (const int converted = sws_scale_frame(context_.get(), &destination, &source); converted < 0) {
        throw MediaException(MediaError::decodeFailed, "picture conversion: " + errorText(converted));
    }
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
