#include <platform/media/Remux.hpp>

#include <platform/media/MediaError.hpp>

#include "InputFile.hpp"
#include "OutputContainer.hpp"

#include <vector>

namespace platform::media {

using namespace detail;

void remuxToMpeg4(const std::filesystem::path& input, const std::filesystem::path& output)
{
    quietLibraries();
    InputFile source(input);
    AVFormatContext* in = source.context();
    OutputContainer container(output, "mp4");
    AVFormatContext* out = container.context();

    // Input stream index -> output stream index, -1 for streams left out.
    std::vector<int> mapping(in->nb_streams, -1);
    int kept = 0;
    for (unsigned index = 0; index < in->nb_streams; ++index) {
        const AVStream& stream = *in->streams[index];
        const AVCodecParameters& parameters = *stream.codecpar;
        if (parameters.codec_type != AVMEDIA_TYPE_VIDEO && parameters.codec_type != AVMEDIA_TYPE_AUDIO) {
            continue;
        }
        if (avformat_query_codec(out->oformat, parameters.codec_id, FF_COMPLIANCE_NORMAL) != 1) {
            throw MediaException(
                MediaError::unsupportedCodec, std::string(avcodec_get_name(parameters.codec_id)) + " in MPEG-4");
        }
        AVStream* copy = avformat_new_stream(out, nullptr);
        if (copy == nullptr || avcodec_parameters_copy(copy->codecpar, &parameters) < 0) {
            throw MediaException(MediaError::writeFailed, "stream copy");
        }
        // The tag of the source container may mean nothing in MPEG-4; the muxer picks its own.
        copy->codecpar->codec_tag = 0;
        copy->time_base = stream.time_base;
        mapping[index] = kept++;
    }
    if (kept == 0) {
        throw MediaException(MediaError::unsupportedCodec, "no video or audio stream");
    }
    container.writeHeader(nullptr);

    PacketPtr packet = makePacket();
    source.armDeadline();
    while (source.readPacket(*packet)) {
        const int target = packet->stream_index >= 0 && static_cast<unsigned>(packet->stream_index) < in->nb_streams
            ? mapping[static_cast<std::size_t>(packet->stream_index)]
            : -1;
        if (target < 0) {
            av_packet_unref(packet.get());
            continue;
        }
        av_packet_rescale_ts(packet.get(), in->streams[packet->stream_index]->time_base, out->streams[target]->time_base);
        packet->stream_index = target;
        packet->pos = -1;
        if (const int result = av_interleaved_write_frame(out, packet.get()); result < 0) {
            throw MediaException(MediaError::writeFailed, "packet: " + errorText(result));
        }
        source.armDeadline();
    }
    container.commit();
}

} // namespace platform::media
