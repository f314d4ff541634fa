#include "OutputContainer.hpp"

#include "platform/media/MediaError.hpp"
#include "platform/media/PartialFiles.hpp"

#include <system_error>

namespace platform::media::detail {

OutputContainer::OutputContainer(std::filesystem::path finalPath, const char* formatName)
    : finalPath_(std::move(finalPath))
    , temporaryPath_(partialPathFor(finalPath_))
{
    quietLibraries();
    if (finalPath_.filename().empty()) {
        throw MediaException(MediaError::writeFailed, "no file name: " + finalPath_.string());
    }
    if (avformat_alloc_output_context2(&context_, nullptr, formatName, temporaryPath_.c_str()) < 0 || !context_) {
        throw MediaException(MediaError::writeFailed, std::string("no muxer ") + formatName);
    }
    try {
        claim_.emplace(temporaryPath_);
    } catch (...) {
        avformat_free_context(context_);
        throw;
    }
    removeStalePartialFiles(finalPath_.parent_path());
}

OutputContainer::~OutputContainer()
{
    if (!done_) {
        abandon();
    }
    avformat_free_context(context_);
}

bool OutputContainer::needsGlobalHeader() const { return (context_->oformat->flags & AVFMT_GLOBALHEADER) != 0; }

AVStream* OutputContainer::addStream(const AVCodecContext& encoder)
{
    AVStream* stream = avformat_new_stream(context_, nullptr);
    if (stream == nullptr || avcodec_parameters_from_context(stream->codecpar, &encoder) < 0) {
        throw MediaException(MediaError::writeFailed, "stream");
    }
    stream->time_base = encoder.time_base;
    return stream;
}

void OutputContainer::writeHeader(AVDictionary** options)
{
    if (const int result = avio_open(&context_->pb, temporaryPath_.c_str(), AVIO_FLAG_WRITE); result < 0) {
        throw MediaException(MediaError::writeFailed, temporaryPath_.string() + ": " + errorText(result));
    }
    if (const int result = avformat_write_header(context_, options); result < 0) {
        throw MediaException(MediaError::writeFailed, "header: " + errorText(result));
    }
    headerWritten_ = true;
}

void OutputContainer::drainEncoder(AVCodecContext& encoder, AVStream& stream)
{
    PacketPtr packet = makePacket();
    while (true) {
        const int received = avcodec_receive_packet(&encoder, packet.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
            return;
        }
        if (received < 0) {
            throw MediaException(MediaError::encodeFailed, errorText(received));
        }
        av_packet_rescale_ts(packet.get(), encoder.time_base, stream.time_base);
        packet->stream_index = stream.index;
        std::lock_guard lock(writeMutex_);
        if (const int written = av_interleaved_write_frame(context_, packet.get()); written < 0) {
            throw MediaException(MediaError::writeFailed, errorText(written));
        }
    }
}

void OutputContainer::writePacket(AVPacket& packet)
{
    std::lock_guard lock(writeMutex_);
    if (const int written = av_interleaved_write_frame(context_, &packet); written < 0) {
        throw MediaException(MediaError::writeFailed, errorText(written));
    }
}

std::filesystem::path OutputContainer::commit()
{
    {
        std::lock_guard lock(writeMutex_);
        if (const int result = av_write_trailer(context_); result < 0) {
            abandon();
            throw MediaException(MediaError::writeFailed, "trailer: " + errorText(result));
        }
        closeFile();
    }
    std::error_code error;
    std::filesystem::rename(temporaryPath_, finalPath_, error);
    if (error) {
        abandon();
        throw MediaException(MediaError::writeFailed, finalPath_.string() + ": " + error.message());
    }
    done_ = true;
    return finalPath_;
}

void OutputContainer::abandon()
{
    closeFile();
    std::error_code ignored;
    std::filesystem::remove(temporaryPath_, ignored);
    done_ = true;
}

void OutputContainer::closeFile()
{
    if (context_ != nullptr && context_->pb != nullptr) {
        avio_closep(&context_->pb);
    }
}

} // namespace platform::media::detail
