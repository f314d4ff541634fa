#include "platform/media/GifWriter.hpp"

#include "FilterGraph.hpp"
#include "InputFile.hpp"
#include "OutputContainer.hpp"
#include "platform/media/MediaError.hpp"
#include "platform/media/PartialFiles.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

extern "C" {
#include <libavutil/opt.h>
}

namespace platform::media {

namespace {

constexpr AVRational gifTimeBase { 1, 100 };

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Frames kept on disk until the whole file's palette is known; the file goes with the spool.
class FrameSpool {
public:
    FrameSpool(std::filesystem::path path, QSize size)
        : path_(std::move(path))
        , frameBytes_(static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()) * 4)
        , file_(std::fopen(path_.c_str(), "w+b"))
    {
        if (!file_) {
            throw MediaException(MediaError::writeFailed, path_.string());
        }
    }
    ~FrameSpool()
    {
        file_.reset();
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    FrameSpool(const FrameSpool&) = delete;
    FrameSpool& operator=(const FrameSpool&) = delete;

    void write(const AVFrame& frame, int height)
    {
        const auto rowBytes = frameBytes_ / static_cast<std::size_t>(height);
        for (int row = 0; row < height; ++row) {
            if (std::fwrite(frame.data[0] + static_cast<std::ptrdiff_t>(row) * frame.linesize[0], 1, rowBytes,
                    file_.get())
                != rowBytes) {
                throw MediaException(MediaError::writeFailed, path_.string());
            }
        }
    }

    void rewind() { std::rewind(file_.get()); }

    void read(AVFrame& frame, int height)
    {
        const auto rowBytes = frameBytes_ / static_cast<std::size_t>(height);
        for (int row = 0; row < height; ++row) {
            if (std::fread(frame.data[0] + static_cast<std::ptrdiff_t>(row) * frame.linesize[0], 1, rowBytes,
                    file_.get())
                != rowBytes) {
                throw MediaException(MediaError::writeFailed, "spool read: " + path_.string());
            }
        }
    }

private:
    std::filesystem::path path_;
    std::size_t frameBytes_;
    std::unique_ptr<std::FILE, FileCloser> file_;
};

// True when a pixel of the mapped frame takes a palette entry whose alpha is below one half (transparent in the
// GIF).
bool hasTransparentPixels(const AVFrame& mapped)
{
    const auto* palette = reinterpret_cast<const std::uint32_t*>(mapped.data[1]);
    std::array<bool, 256> transparent {};
    for (std::size_t index = 0; index < transparent.size(); ++index) {
        transparent[index] = (palette[index] >> 24) < 128;
    }
    for (int row = 0; row < mapped.height; ++row) {
        const std::uint8_t* line = mapped.data[0] + static_cast<std::ptrdiff_t>(row) * mapped.linesize[0];
        if (std::any_of(line, line + mapped.width, [&](std::uint8_t index) { return transparent[index]; })) {
            return true;
        }
    }
    return false;
}

} // namespace

class GifWriter::Impl {
public:
    explicit Impl(GifWriterSettings settings)
        : settings_(std::move(settings))
    {
        const QSize size = settings_.size;
        if (size.width() <= 0 || size.height() <= 0 || size.width() > 65535 || size.height() > 65535) {
            throw MediaException(MediaError::invalidDimensions);
        }
        if (settings_.frameDelayCentiseconds < 1 || settings_.frameDelayCentiseconds > 65535) {
            throw MediaException(MediaError::invalidState, "frame delay");
        }
        container_.emplace(settings_.outputPath, "gif");
        openEncoder();
        frame_ = detail::makePicture(AV_PIX_FMT_BGRA, size);
        const detail::FilterInput input { "in", size.width(), size.height(), AV_PIX_FMT_BGRA, gifTimeBase };
        if (settings_.palette == GifPalette::perFrame) {
            graph_.emplace("[in]split[a][b];[a]palettegen=stats_mode=single:reserve_transparent=1[p];"
                           "[b][p]paletteuse=new=1[out]",
                std::vector { input }, AV_PIX_FMT_PAL8);
        } else {
            paletteGraph_.emplace("[in]palettegen=stats_mode=full:reserve_transparent=1[out]",
                std::vector { input }, AV_PIX_FMT_BGRA);
            spool_.emplace(spoolPathFor(container_->temporaryPath()), size);
        }
    }

    void append(const gpu::PixelBuffer& frame)
    {
        if (done_) {
            throw MediaException(MediaError::invalidState, "the writer has finished");
        }
        if (frame.width() != settings_.size.width() || frame.height() != settings_.size.height()
            || frame.format() != gpu::PixelBufferFormat::bgra32) {
            throw MediaException(MediaError::invalidDimensions, "frame does not match the GIF");
        }
        if (av_frame_make_writable(frame_.get()) < 0) {
            throw std::bad_alloc();
        }
        const auto rowBytes = static_cast<std::size_t>(frame.width()) * 4;
        for (int row = 0; row < frame.height(); ++row) {
            std::memcpy(frame_->data[0] + static_cast<std::ptrdiff_t>(row) * frame_->linesize[0],
                frame.baseAddress() + static_cast<std::ptrdiff_t>(row) * frame.bytesPerRow(), rowBytes);
        }
        frame_->pts = static_cast<int64_t>(count_) * settings_.frameDelayCentiseconds;
        ++count_;
        if (graph_) {
            graph_->push(0, frame_.get());
            encodeReadyFrames(*graph_);
        } else {
            paletteGraph_->push(0, frame_.get());
            spool_->write(*frame_, settings_.size.height());
        }
    }

    int count() const { return count_; }

    std::filesystem::path finish()
    {
        if (done_) {
            throw MediaException(MediaError::invalidState, "the writer has finished");
        }
        done_ = true;
        if (count_ == 0) {
            abandon();
            throw MediaException(MediaError::invalidState, "no frames");
        }
        try {
            if (graph_) {
                graph_->push(0, nullptr);
                encodeReadyFrames(*graph_);
            } else {
                mapFramesToFilePalette();
            }
            avcodec_send_frame(encoder_.get(), nullptr);
            container_->drainEncoder(*encoder_, *stream_);
            return container_->commit();
        } catch (...) {
            abandon();
            throw;
        }
    }

    void cancel()
    {
        done_ = true;
        abandon();
    }

private:
    // The partial file goes, and with it the spooled frames, at once rather than with the writer.
    void abandon()
    {
        container_->abandon();
        spool_.reset();
    }

    void openEncoder()
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
        if (codec == nullptr) {
            throw MediaException(MediaError::unsupportedCodec, "gif");
        }
        encoder_.reset(avcodec_alloc_context3(codec));
        encoder_->width = settings_.size.width();
        encoder_->height = settings_.size.height();
        encoder_->pix_fmt = AV_PIX_FMT_PAL8;
        encoder_->time_base = gifTimeBase;
        if (const int opened = avcodec_open2(encoder_.get(), codec, nullptr); opened < 0) {
            throw MediaException(MediaError::unsupportedCodec, detail::errorText(opened));
        }
        stream_ = container_->addStream(*encoder_);
        AVDictionary* options = nullptr;
        av_dict_set(&options, "loop", "0", 0); // loop forever
        try {
            container_->writeHeader(&options);
        } catch (...) {
            av_dict_free(&options);
            throw;
        }
        av_dict_free(&options);
    }

    void encodeReadyFrames(detail::FilterGraph& graph)
    {
        detail::FramePtr mapped = detail::makeFrame();
        while (graph.pull(*mapped)) {
            writesOnlyChanges(!previousHadTransparency_);
            previousHadTransparency_ = hasTransparentPixels(*mapped);
            if (const int sent = avcodec_send_frame(encoder_.get(), mapped.get()); sent < 0) {
                throw MediaException(MediaError::encodeFailed, detail::errorText(sent));
            }
            av_frame_unref(mapped.get());
            container_->drainEncoder(*encoder_, *stream_);
        }
    }

    // The encoder writes a frame as its changes over the previous one (cropped to them, unchanged pixels
    // transparent) on the belief that the previous frame stays; but it clears a frame with transparent pixels to
    // the background after showing it, so the frame after one is written whole, or its unchanged pixels would
    // show the cleared background.
    void writesOnlyChanges(bool changesOnly)
    {
        const char* flags = changesOnly ? "offsetting+transdiff" : "0";
        if (const int set = av_opt_set(encoder_->priv_data, "gifflags", flags, 0); set < 0) {
            throw MediaException(MediaError::encodeFailed, detail::errorText(set));
        }
    }

    void mapFramesToFilePalette()
    {
        paletteGraph_->push(0, nullptr);
        detail::FramePtr palette = detail::makeFrame();
        if (!paletteGraph_->pull(*palette)) {
            throw MediaException(MediaError::encodeFailed, "no palette");
        }
        const detail::FilterInput frames { "in", settings_.size.width(), settings_.size.height(), AV_PIX_FMT_BGRA,
            gifTimeBase };
        const detail::FilterInput paletteInput { "palette", palette->width, palette->height,
            static_cast<AVPixelFormat>(palette->format), gifTimeBase };
        detail::FilterGraph mapping("[in][palette]paletteuse[out]", { frames, paletteInput }, AV_PIX_FMT_PAL8);
        palette->pts = 0;
        mapping.push(1, palette.get());
        mapping.push(1, nullptr);
        spool_->rewind();
        for (int index = 0; index < count_; ++index) {
            if (av_frame_make_writable(frame_.get()) < 0) {
                throw std::bad_alloc();
            }
            spool_->read(*frame_, settings_.size.height());
            frame_->pts = static_cast<int64_t>(index) * settings_.frameDelayCentiseconds;
            mapping.push(0, frame_.get());
            encodeReadyFrames(mapping);
        }
        mapping.push(0, nullptr);
        encodeReadyFrames(mapping);
        spool_.reset();
    }

    GifWriterSettings settings_;
    std::optional<detail::OutputContainer> container_;
    detail::CodecContextPtr encoder_;
    AVStream* stream_ = nullptr;
    detail::FramePtr frame_;
    std::optional<detail::FilterGraph> graph_; // per-frame palettes
    std::optional<detail::FilterGraph> paletteGraph_; // the file's palette
    std::optional<FrameSpool> spool_;
    int count_ = 0;
    bool done_ = false;
    bool previousHadTransparency_ = false;
};

GifWriter::GifWriter(GifWriterSettings settings)
    : impl_(std::make_unique<Impl>(std::move(settings)))
{
}

GifWriter::~GifWriter() = default;
void GifWriter::appendFrame(const gpu::PixelBuffer& frame) { impl_->append(frame); }
int GifWriter::frameCount() const { return impl_->count(); }
std::filesystem::path GifWriter::finish() { return impl_->finish(); }
void GifWriter::cancel() { impl_->cancel(); }

} // namespace platform::media
