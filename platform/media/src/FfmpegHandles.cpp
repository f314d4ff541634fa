#include "FfmpegHandles.hpp"

#include <mutex>
#include <new>

namespace platform::media::detail {

FramePtr makeFrame()
{
    FramePtr frame(av_frame_alloc());
    if (!frame) {
        throw std::bad_alloc();
    }
    return frame;
}

FramePtr makePicture(AVPixelFormat format, QSize size)
{
    FramePtr frame = makeFrame();
    frame->format = format;
    frame->width = size.width();
    frame->height = size.height();
    if (av_frame_get_buffer(frame.get(), 0) < 0) {
        throw std::bad_alloc();
    }
    return frame;
}

PacketPtr makePacket()
{
    PacketPtr packet(av_packet_alloc());
    if (!packet) {
        throw std::bad_alloc();
    }
    return packet;
}

void quietLibraries()
{
    static std::once_flag once;
    // Progress and statistics lines from the codecs are noise in the console; errors still print.
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace platform::media::detail
