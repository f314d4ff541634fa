#include "InputFile.hpp"

#include "platform/media/MediaError.hpp"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>
#include <string_view>
#include <system_error>

namespace platform::media::detail {

InputFile::InputFile(const std::filesystem::path& path)
{
    quietLibraries();
    std::error_code error;
    if (isResourcePath(path)) {
        resource_ = std::make_unique<ResourceInput>(path);
    } else if (!std::filesystem::is_regular_file(path, error)) {
        throw MediaException(MediaError::fileNotFound, path.string());
    }
    context_ = avformat_alloc_context();
    if (context_ == nullptr) {
        throw std::bad_alloc();
    }
    if (resource_) {
        context_->pb = resource_->context();
        context_->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    context_->interrupt_callback.callback = &InputFile::interrupt;
    context_->interrupt_callback.opaque = this;
    armDeadline();
    // avformat_open_input frees the context when it fails.
    if (const int result = avformat_open_input(&context_, path.c_str(), nullptr, nullptr); result < 0) {
        context_ = nullptr;
        throw MediaException(
            deadlinePassed() ? MediaError::timedOut : MediaError::notMedia, path.string() + ": " + errorText(result));
    }
    if (const int result = avformat_find_stream_info(context_, nullptr); result < 0) {
        const bool late = deadlinePassed();
        avformat_close_input(&context_);
        throw MediaException(late ? MediaError::timedOut : MediaError::notMedia, path.string() + ": " + errorText(result));
    }
    if (context_->nb_streams == 0) {
        avformat_close_input(&context_);
        throw MediaException(MediaError::notMedia, path.string() + ": no streams");
    }
}

InputFile::~InputFile() { avformat_close_input(&context_); }

namespace {

bool isVideo(const AVStream& stream) { return stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO; }

bool isSinglePlane(const AVStream& stream)
{
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(stream.codecpar->format));
    return format != nullptr && format->nb_components == 1;
}

bool sameSize(const AVStream& a, const AVStream& b)
{
    return a.codecpar->width == b.codecpar->width && a.codecpar->height == b.codecpar->height;
}

} // namespace

int InputFile::bestStream(AVMediaType type) const
{
    const int index = av_find_best_stream(context_, type, -1, -1, nullptr, 0);
    if (index < 0) {
        return -1;
    }
    const AVStream& best = *context_->streams[index];
    if (type == AVMEDIA_TYPE_VIDEO && isSinglePlane(best)) {
        // A grey track beside a colour track of its size is that track's alpha, not the picture.
        for (unsigned other = 0; other < context_->nb_streams; ++other) {
            const AVStream& stream = *context_->streams[other];
            if (isVideo(stream) && !isSinglePlane(stream) && sameSize(stream, best)) {
                return static_cast<int>(other);
            }
        }
    }
    return index;
}

int InputFile::alphaStream(int videoStream) const
{
    const AVStream& video = *context_->streams[videoStream];
    // Only the ISO media family (AVIF) pairs an alpha track with the picture.
    if (isSinglePlane(video) || !std::string_view(context_->iformat->name).starts_with("mov")) {
        return -1;
    }
    for (unsigned other = 0; other < context_->nb_streams; ++other) {
        const AVStream& stream = *context_->streams[other];
        if (static_cast<int>(other) != videoStream && isVideo(stream) && isSinglePlane(stream)
            && sameSize(stream, video)) {
            return static_cast<int>(other);
        }
    }
    return -1;
}

void InputFile::armDeadline(std::chrono::milliseconds limit) { deadline_ = std::chrono::steady_clock::now() + limit; }

bool InputFile::deadlinePassed() const { return std::chrono::steady_clock::now() > deadline_; }

bool InputFile::readPacket(AVPacket& packet)
{
    const int result = av_read_frame(context_, &packet);
    if (result >= 0) {
        return true;
    }
    if (deadlinePassed()) {
        throw MediaException(MediaError::timedOut, errorText(result));
    }
    return false;
}

int InputFile::interrupt(void* opaque) { return static_cast<const InputFile*>(opaque)->deadlinePassed() ? 1 : 0; }

namespace {

// The latest end of a packet read from the current position on, in seconds from the file's start; 0 when none
// has a timestamp. A read that outlives its deadline ends the count with what was read.
double lastPacketEnd(InputFile& input)
{
    const AVFormatContext& context = *input.context();
    const double fileStart = context.start_time == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(context.start_time) / AV_TIME_BASE;
    PacketPtr packet = makePacket();
    double end = 0;
    try {
        while (input.readPacket(*packet)) {
            const AVStream& stream = *context.streams[packet->stream_index];
            const int64_t timestamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (timestamp != AV_NOPTS_VALUE) {
                const int64_t ticks = timestamp + std::max<int64_t>(0, packet->duration);
                end = std::max(end, static_cast<double>(ticks) * av_q2d(stream.time_base) - fileStart);
            }
            av_packet_unref(packet.get());
        }
    } catch (const MediaException&) {
        // Timed out: what was read so far is the best measure there is.
    }
    return end;
}

} // namespace

double measuredDuration(const std::filesystem::path& path)
{
    constexpr int64_t tailBytes = 1 << 20;
    {
        InputFile tail(path);
        const int64_t size = avio_size(tail.context()->pb);
        tail.armDeadline();
        if (size > tailBytes
            && av_seek_frame(tail.context(), -1, size - tailBytes, AVSEEK_FLAG_BYTE | AVSEEK_FLAG_ANY) >= 0) {
            if (const double end = lastPacketEnd(tail); end > 0) {
                return end;
            }
        }
    }
    InputFile whole(path);
    whole.armDeadline();
    return lastPacketEnd(whole);
}

CodecContextPtr openDecoder(const AVStream& stream, int videoThreads)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (codec == nullptr) {
        throw MediaException(MediaError::unsupportedCodec, avcodec_get_name(stream.codecpar->codec_id));
    }
    if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
        const int width = stream.codecpar->width;
        const int height = stream.codecpar->height;
        if (width <= 0 || height <= 0 || width > maximumFrameSide || height > maximumFrameSide) {
            throw MediaException(
                MediaError::invalidDimensions, std::to_string(width) + "x" + std::to_string(height));
        }
    }
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context) {
        throw std::bad_alloc();
    }
    if (avcodec_parameters_to_context(context.get(), stream.codecpar) < 0) {
        throw MediaException(MediaError::decodeFailed, "codec parameters");
    }
    context->pkt_timebase = stream.time_base;
    if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
        context->thread_count = std::max(0, videoThreads);
        context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    }
    if (const int result = avcodec_open2(context.get(), codec, nullptr); result < 0) {
        throw MediaException(MediaError::unsupportedCodec, errorText(result));
    }
    return context;
}

namespace {
int64_t startOf(const AVStream& stream) { return stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time; }
} // namespace

double streamSeconds(const AVStream& stream, int64_t timestamp)
{
    // One rounding only, so a frame at 9/30 s reads as exactly the double nearest 0.3.
    return static_cast<double>((timestamp - startOf(stream)) * stream.time_base.num) / stream.time_base.den;
}

int64_t streamTimestamp(const AVStream& stream, double seconds)
{
    // The tick at or before the time: rounding to the nearest would name the next frame half a frame early on
    // coarse time bases (a tick per frame). The slack absorbs the error of times read back from ticks.
    const double ticks = seconds * stream.time_base.den / stream.time_base.num;
    // Far beyond any stream either way, and still inside the integer when the start is added.
    constexpr double farthest = 1e18;
    if (std::isnan(ticks)) {
        return startOf(stream);
    }
    return startOf(stream) + static_cast<int64_t>(std::clamp(std::floor(ticks + 1e-6), -farthest, farthest));
}

} // namespace platform::media::detail
