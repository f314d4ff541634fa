#include "platform/media/MovieWriter.hpp"

#include "AacEncoder.hpp"
#include "FfmpegHandles.hpp"
#include "HandoffQueue.hpp"
#include "InputFile.hpp"
#include "OutputContainer.hpp"
#include "BandPool.hpp"
#include "PictureConverter.hpp"
#include "YuvRgbRows.hpp"
#include "platform/media/MediaError.hpp"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::media {

namespace {

// Frame times are kept in 1/600 s, which holds 24, 25, 30 and 60 frames per second exactly.
constexpr AVRational videoTimeBase { 1, 600 };


// A frame to encode: BGRA still to convert on the video thread, or already in the encoder's format.
struct VideoItem {
    std::shared_ptr<const gpu::PixelBuffer> frame;
    detail::FramePtr converted;
    int64_t pts = 0;
};

struct CodecChoice {
    const char* encoderName;
    AVPixelFormat pixelFormat;
};

CodecChoice codecChoice(VideoCodec codec)
{
    switch (codec) {
    case VideoCodec::h264:
        return { "libx264", AV_PIX_FMT_YUV420P };
    case VideoCodec::hevc:
        return { "libx265", AV_PIX_FMT_YUV420P };
    case VideoCodec::prores4444:
        return { "prores_ks", AV_PIX_FMT_YUVA444P10LE };
    }
    return { "libx264", AV_PIX_FMT_YUV420P };
}

const AVCodec* findEncoder(const char* name)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (codec == nullptr) {
        throw MediaException(MediaError::unsupportedCodec, name);
    }
    return codec;
}

void validate(const MovieWriterSettings& settings)
{
    const QSize size = settings.size;
    if (size.width() <= 0 || size.height() <= 0 || size.width() > detail::maximumFrameSide
        || size.height() > detail::maximumFrameSide) {
        throw MediaException(MediaError::invalidDimensions);
    }
    if (settings.codec != VideoCodec::prores4444 && (size.width() % 2 != 0 || size.height() % 2 != 0)) {
        throw MediaException(MediaError::invalidDimensions, "4:2:0 needs even sides");
    }
    if (settings.frameRate <= 0 || settings.frameRate > 600) {
        throw MediaException(MediaError::invalidState, "frame rate");
    }
    if (settings.matrix != YuvMatrix::bt709 && settings.matrix != YuvMatrix::bt601) {
        throw MediaException(MediaError::invalidState, "movies are written in BT.709 or BT.601");
    }
    if (settings.codec == VideoCodec::prores4444 && settings.container == MovieContainer::mp4) {
        throw MediaException(MediaError::unsupportedCodec, "ProRes is written in .mov only");
    }
    if (settings.audio && (settings.audio->sampleRate <= 0 || settings.audio->channelCount <= 0)) {
        throw MediaException(MediaError::invalidState, "audio settings");
    }
}

} // namespace

class MovieWriter::Impl {
public:
    explicit Impl(MovieWriterSettings settings)
        : settings_((validate(settings), std::move(settings)))
        , pool_(std::make_shared<gpu::PixelBufferPool>(
              settings_.size.width(), settings_.size.height(), gpu::PixelBufferFormat::bgra32, 3, 64))
        , container_(settings_.outputPath, settings_.container == MovieContainer::mov ? "mov" : "mp4")
        , videoQueue_(static_cast<std::size_t>(std::max(1, settings_.videoQueueCapacity)))
    {
        openVideo();
        if (settings_.audio) {
            openAudio(*settings_.audio);
        }
        AVDictionary* options = nullptr;
        av_dict_set(&options, "movflags", "+faststart", 0);
        try {
            container_.writeHeader(&options);
        } catch (...) {
            av_dict_free(&options);
            throw;
        }
        av_dict_free(&options);
        videoThread_ = std::thread([this] { guarded([this] { runVideo(); }); });
        if (audio_) {
            audioThread_ = std::thread([this] { guarded([this] { runAudio(); }); });
        }
    }

    ~Impl()
    {
        if (state_ == State::writing) {
            cancel();
        }
    }

    const MovieWriterSettings& settings() const { return settings_; }
    const std::shared_ptr<gpu::PixelBufferPool>& pool() const { return pool_; }
    bool isReadyForMoreVideo() const { return state_ == State::writing && !failed_ && videoQueue_.hasRoom(); }
    int dropped() const { return dropped_; }
    int written() const { return written_; }

    bool appendVideo(std::shared_ptr<const gpu::PixelBuffer> frame, double time)
    {
        return queueVideo(std::move(frame), time) == Queued::taken;
    }

    bool appendRGBA(const std::byte* rgba, int bytesPerRow, double time, int attempts, std::chrono::milliseconds interval)
    {
        checkWriting();
        if (rgba == nullptr || bytesPerRow < settings_.size.width() * 4) {
            throw MediaException(MediaError::invalidDimensions, "rows shorter than the movie");
        }
        return appendConverted(time, attempts, interval, [&](AVFrame& frame) {
            // Only read: the borrowed frame needs writable plane pointers.
            uint8_t* sourcePlanes[4]
                = { reinterpret_cast<uint8_t*>(const_cast<std::byte*>(rgba)), nullptr, nullptr, nullptr };
            const int sourceStrides[4] = { bytesPerRow, 0, 0, 0 };
            rgbaScaler_->convert(
                *detail::borrowedFrame(AV_PIX_FMT_RGBA, settings_.size, sourcePlanes, sourceStrides), frame);
        });
    }

    bool appendYuv(const YuvPlanes& planes, double time, int attempts, std::chrono::milliseconds interval)
    {
        checkWriting();
        checkPlanes(planes);
        return appendConverted(time, attempts, interval, [&](AVFrame& frame) { fillFromYuv(planes, frame); });
    }

    bool appendRGBAOverYuv(const std::byte* rgba, int bytesPerRow, const YuvPlanes& below, double time, int attempts,
        std::chrono::milliseconds interval)
    {
        checkWriting();
        if (rgba == nullptr || bytesPerRow < settings_.size.width() * 4) {
            throw MediaException(MediaError::invalidDimensions, "rows shorter than the movie");
        }
        checkPlanes(below);
        if (video_->pix_fmt != AV_PIX_FMT_YUV420P || detail::yuvColour(below.matrix, below.fullRange) != colour_) {
            throw MediaException(MediaError::invalidState, "the picture below is not in the movie's samples");
        }
        return appendConverted(time, attempts, interval, [&](AVFrame& frame) {
            if (!overlay_) {
                overlay_ = std::make_unique<detail::RgbaOverYuvRows>(colour_);
                const int cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
                overlayBands_ = std::make_unique<detail::BandPool>(cores);
            }
            // Only read: the borrowed frames need writable plane pointers.
            uint8_t* rowPlanes[4] = { reinterpret_cast<uint8_t*>(const_cast<std::byte*>(rgba)), nullptr, nullptr, nullptr };
            const int rowStrides[4] = { bytesPerRow, 0, 0, 0 };
            const auto rows = detail::borrowedFrame(AV_PIX_FMT_RGBA, settings_.size, rowPlanes, rowStrides);
            uint8_t* belowPlanes[4] = {};
            int belowStrides[4] = {};
            for (std::size_t plane = 0; plane < 3; ++plane) {
                belowPlanes[plane] = reinterpret_cast<uint8_t*>(const_cast<std::byte*>(below.data.at(plane)));
                belowStrides[plane] = below.bytesPerRow.at(plane);
            }
            const auto picture = detail::borrowedFrame(AV_PIX_FMT_YUV420P, settings_.size, belowPlanes, belowStrides);
            // Several bands a thread, so that a thread held up elsewhere delays little.
            const int pairs = settings_.size.height() / 2;
            const int bandCount = std::min(pairs, overlayBands_->threads() * 4);
            overlayBands_->run(bandCount, [&](int band) {
                overlay_->convert(*rows, *picture, frame, pairs * band / bandCount, pairs * (band + 1) / bandCount);
            });
        });
    }

    bool appendVideoRetrying(std::shared_ptr<const gpu::PixelBuffer> frame, double time, int attempts,
        std::chrono::milliseconds interval)
    {
        // Taken as soon as the encoder makes room, waiting no longer than the retries would have.
        const auto deadline = std::chrono::steady_clock::now() + interval * std::max(0, attempts - 1);
        for (;;) {
            switch (queueVideo(frame, time)) {
            case Queued::taken:
                return true;
            case Queued::outOfOrder:
                ++dropped_;
                return false;
            case Queued::full:
                break;
            }
            if (!videoQueue_.waitForRoom(deadline)) {
                ++dropped_;
                return false;
            }
        }
    }

    void appendAudio(const float* interleaved, int frameCount)
    {
        checkWriting();
        if (!audio_) {
            throw MediaException(MediaError::invalidState, "the movie has no audio track");
        }
        if (frameCount <= 0) {
            return;
        }
        const auto count = static_cast<std::size_t>(frameCount) * static_cast<std::size_t>(audio_->channelCount());
        audioQueue_.tryPush(std::vector<float>(interleaved, interleaved + count));
    }

    std::filesystem::path finish()
    {
        checkWriting();
        state_ = State::finished;
        videoQueue_.close(false);
        audioQueue_.close(false);
        joinThreads();
        if (failed_) {
            container_.abandon();
            std::rethrow_exception(error_);
        }
        return container_.commit();
    }

    void cancel()
    {
        if (state_ != State::writing) {
            return;
        }
        state_ = State::cancelled;
        cancelRequested_ = true;
        videoQueue_.close(true);
        audioQueue_.close(true);
        joinThreads();
        container_.abandon();
    }

private:
    enum class State { writing, finished, cancelled };
    enum class Queued { taken, full, outOfOrder };

    Queued queueVideo(std::shared_ptr<const gpu::PixelBuffer> frame, double time)
    {
        checkWriting();
        if (!frame || frame->width() != settings_.size.width() || frame->height() != settings_.size.height()
            || frame->format() != gpu::PixelBufferFormat::bgra32) {
            throw MediaException(MediaError::invalidDimensions, "frame does not match the movie");
        }
        const int64_t pts = std::llround(time * videoTimeBase.den);
        std::lock_guard lock(appendMutex_);
        if (lastPts_ && pts <= *lastPts_) {
            return Queued::outOfOrder;
        }
        if (!videoQueue_.tryPush({ std::move(frame), nullptr, pts })) {
            return Queued::full;
        }
        lastPts_ = pts;
        return Queued::taken;
    }

    void checkPlanes(const YuvPlanes& planes) const
    {
        if (planes.fullChroma) {
            throw MediaException(MediaError::invalidState, "planes not in 4:2:0");
        }
        const int chromaWidth = (planes.size.width() + 1) / 2;
        if (planes.size != settings_.size || planes.data[0] == nullptr || planes.data[1] == nullptr
            || planes.data[2] == nullptr || planes.bytesPerRow[0] < planes.size.width()
            || planes.bytesPerRow[1] < chromaWidth || planes.bytesPerRow[2] < chromaWidth) {
            throw MediaException(MediaError::invalidDimensions, "planes do not match the movie");
        }
    }

    void checkWriting() const
    {
        if (state_ != State::writing) {
            throw MediaException(MediaError::invalidState, "the writer has finished");
        }
        if (failed_) {
            std::lock_guard lock(errorMutex_);
            std::rethrow_exception(error_);
        }
    }

    void openVideo()
    {
        const CodecChoice choice = codecChoice(settings_.codec);
        const AVCodec* codec = findEncoder(choice.encoderName);
        video_.reset(avcodec_alloc_context3(codec));
        if (!video_) {
            throw std::bad_alloc();
        }
        video_->width = settings_.size.width();
        video_->height = settings_.size.height();
        video_->pix_fmt = choice.pixelFormat;
        video_->time_base = videoTimeBase;
        video_->framerate = { settings_.frameRate, 1 };
        video_->sample_aspect_ratio = { 1, 1 };
        video_->color_range = AVCOL_RANGE_MPEG;
        const bool bt601 = settings_.matrix == YuvMatrix::bt601;
        video_->colorspace = bt601 ? AVCOL_SPC_SMPTE170M : AVCOL_SPC_BT709;
        video_->color_primaries = bt601 ? AVCOL_PRI_SMPTE170M : AVCOL_PRI_BT709;
        video_->color_trc = bt601 ? AVCOL_TRC_SMPTE170M : AVCOL_TRC_BT709;
        video_->thread_count = std::max(0, settings_.encoderThreads);
        if (container_.needsGlobalHeader()) {
            video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        AVDictionary* options = nullptr;
        switch (settings_.codec) {
        case VideoCodec::h264:
            av_dict_set(&options, "preset", settings_.preset.c_str(), 0);
            av_dict_set_int(&options, "crf", settings_.crf, 0);
            break;
        case VideoCodec::hevc:
            av_dict_set(&options, "preset", settings_.preset.c_str(), 0);
            av_dict_set_int(&options, "crf", settings_.crf, 0);
            av_dict_set(&options, "x265-params", "log-level=error", 0);
            video_->codec_tag = MKTAG('h', 'v', 'c', '1');
            break;
        case VideoCodec::prores4444:
            video_->colorspace = AVCOL_SPC_SMPTE170M;
            av_dict_set(&options, "profile", "4444", 0);
            av_dict_set(&options, "vendor", "apl0", 0);
            av_dict_set_int(&options, "alpha_bits", 16, 0);
            break;
        }
        const int opened = avcodec_open2(video_.get(), codec, &options);
        av_dict_free(&options);
        if (opened < 0) {
            throw MediaException(MediaError::unsupportedCodec, detail::errorText(opened));
        }
        videoStream_ = container_.addStream(*video_);
        videoStream_->avg_frame_rate = video_->framerate;
        if (settings_.codec == VideoCodec::hevc) {
            videoStream_->codecpar->codec_tag = MKTAG('h', 'v', 'c', '1');
        }
        scaler_ = makeConverter(AV_PIX_FMT_BGRA);
        rgbaScaler_ = makeConverter(AV_PIX_FMT_RGBA);
        videoFrame_ = detail::makePicture(video_->pix_fmt, QSize(video_->width, video_->height));
    }

    // Split over the cores: the encoder's own threads are busy with the frames before, so converting on one
    // thread would hold every frame up.
    std::unique_ptr<detail::PictureConverter> makeConverter(AVPixelFormat source) const
    {
        const QSize size(video_->width, video_->height);
        auto converter = std::make_unique<detail::PictureConverter>(source, size, video_->pix_fmt, size);
        // Setting the colour details of a conversion into YUV with alpha yields wrong levels here, so ProRes keeps
        // swscale's own BT.601 video-range conversion and says so in its colour tag.
        if (settings_.codec != VideoCodec::prores4444) {
            converter->setYuvColour(colour_);
        }
        return converter;
    }

    // Queues a frame in the encoder's format that `fill` writes, once the writer has room: a frame that is dropped
    // costs no conversion.
    template <typename Fill>
    bool appendConverted(double time, int attempts, std::chrono::milliseconds interval, const Fill& fill)
    {
        const int64_t pts = std::llround(time * videoTimeBase.den);
        const auto deadline = std::chrono::steady_clock::now() + interval * std::max(0, attempts - 1);
        for (;;) {
            {
                std::lock_guard lock(appendMutex_);
                if (lastPts_ && pts <= *lastPts_) {
                    return false;
                }
                if (videoQueue_.hasRoom()) {
                    auto converted = spareFrame();
                    fill(*converted);
                    converted->pts = pts;
                    if (videoQueue_.tryPush({ nullptr, std::move(converted), pts })) {
                        lastPts_ = pts;
                        return true;
                    }
                }
            }
            if (!videoQueue_.waitForRoom(deadline)) {
                ++dropped_;
                return false;
            }
            checkWriting();
        }
    }

    // On the appending thread, with the append lock held: a writable frame in the encoder's format, one the
    // encoder has let go of or a new one.
    detail::FramePtr spareFrame()
    {
        detail::FramePtr frame;
        {
            const std::lock_guard lock(spareMutex_);
            if (!spareFrames_.empty()) {
                frame = std::move(spareFrames_.back());
                spareFrames_.pop_back();
            }
        }
        if (!frame) {
            frame = detail::makePicture(video_->pix_fmt, QSize(video_->width, video_->height));
        }
        if (av_frame_make_writable(frame.get()) < 0) {
            throw std::bad_alloc();
        }
        return frame;
    }

    // With the append lock held. Planes already in the encoder's layout are copied; others go through BGRA with
    // the exact conversions, which keep a picture's samples through the round trip.
    void fillFromYuv(const YuvPlanes& planes, AVFrame& frame)
    {
        const detail::YuvColour colour = detail::yuvColour(planes.matrix, planes.fullRange);
        // Only read: the borrowed frame needs writable plane pointers.
        uint8_t* sourcePlanes[4] = {};
        int sourceStrides[4] = {};
        for (std::size_t plane = 0; plane < 3; ++plane) {
            sourcePlanes[plane] = reinterpret_cast<uint8_t*>(const_cast<std::byte*>(planes.data.at(plane)));
            sourceStrides[plane] = planes.bytesPerRow.at(plane);
        }
        if (video_->pix_fmt == AV_PIX_FMT_YUV420P && colour == colour_) {
            av_image_copy(frame.data, frame.linesize, const_cast<const uint8_t**>(sourcePlanes), sourceStrides,
                AV_PIX_FMT_YUV420P, video_->width, video_->height);
            return;
        }
        if (!yuvToBgra_ || yuvColour_ != colour) {
            yuvToBgra_ = std::make_unique<detail::PictureConverter>(
                AV_PIX_FMT_YUV420P, settings_.size, AV_PIX_FMT_BGRA, settings_.size);
            yuvToBgra_->setYuvColour(colour);
            yuvColour_ = colour;
        }
        if (!appendedBgra_) {
            appendedBgra_ = detail::makePicture(AV_PIX_FMT_BGRA, QSize(video_->width, video_->height));
            bgraScaler_ = makeConverter(AV_PIX_FMT_BGRA);
        }
        yuvToBgra_->convert(
            *detail::borrowedFrame(AV_PIX_FMT_YUV420P, settings_.size, sourcePlanes, sourceStrides), *appendedBgra_);
        bgraScaler_->convert(*appendedBgra_, frame);
    }

    void openAudio(const AudioTrackSettings& audioSettings)
    {
        audio_ = std::make_unique<detail::AacEncoder>(container_, audioSettings);
    }

    template <typename F> void guarded(F&& work)
    {
        try {
            work();
        } catch (...) {
            {
                std::lock_guard lock(errorMutex_);
                if (!error_) {
                    error_ = std::current_exception();
                }
            }
            failed_ = true;
            videoQueue_.close(true);
            audioQueue_.close(true);
        }
    }

    void runVideo()
    {
        while (auto item = videoQueue_.pop()) {
            if (cancelRequested_) {
                return;
            }
            AVFrame* frame = item->converted.get();
            if (!frame) {
                if (av_frame_make_writable(videoFrame_.get()) < 0) {
                    throw std::bad_alloc();
                }
                // Only read: the borrowed frame needs writable plane pointers.
                auto* source = reinterpret_cast<uint8_t*>(const_cast<std::byte*>(item->frame->baseAddress()));
                uint8_t* sourcePlanes[4] = { source, nullptr, nullptr, nullptr };
                const int sourceStrides[4] = { item->frame->bytesPerRow(), 0, 0, 0 };
                scaler_->convert(
                    *detail::borrowedFrame(AV_PIX_FMT_BGRA, settings_.size, sourcePlanes, sourceStrides), *videoFrame_);
                item->frame.reset(); // back to the pool before encoding
                frame = videoFrame_.get();
            }
            frame->pts = item->pts;
            if (const int sent = avcodec_send_frame(video_.get(), frame); sent < 0) {
                throw MediaException(MediaError::encodeFailed, detail::errorText(sent));
            }
            container_.drainEncoder(*video_, *videoStream_);
            if (item->converted) {
                const std::lock_guard lock(spareMutex_);
                spareFrames_.push_back(std::move(item->converted));
            }
            ++written_;
        }
        if (!cancelRequested_) {
            avcodec_send_frame(video_.get(), nullptr);
            container_.drainEncoder(*video_, *videoStream_);
        }
    }

    void runAudio()
    {
        while (auto samples = audioQueue_.pop()) {
            if (cancelRequested_) {
                return;
            }
            audio_->append(samples->data(), static_cast<int>(samples->size()) / audio_->channelCount());
        }
        if (!cancelRequested_) {
            audio_->finish();
        }
    }

    void joinThreads()
    {
        if (videoThread_.joinable()) {
            videoThread_.join();
        }
        if (audioThread_.joinable()) {
            audioThread_.join();
        }
    }

    MovieWriterSettings settings_;
    // The samples H.264 and HEVC are written in.
    detail::YuvColour colour_ { detail::yuvColour(settings_.matrix, false) };
    std::shared_ptr<gpu::PixelBufferPool> pool_;
    detail::OutputContainer container_;
    detail::CodecContextPtr video_;
    AVStream* videoStream_ = nullptr;
    std::unique_ptr<detail::PictureConverter> scaler_; // BGRA buffers, on the video thread
    std::unique_ptr<detail::PictureConverter> rgbaScaler_; // RGBA rows, on the appending thread
    // YUV planes not in the encoder's layout, on the appending thread: into BGRA, then into the encoder's format.
    std::unique_ptr<detail::PictureConverter> yuvToBgra_;
    detail::YuvColour yuvColour_;
    detail::FramePtr appendedBgra_;
    std::unique_ptr<detail::PictureConverter> bgraScaler_;
    // RGBA rows over YUV planes, on the appending thread.
    std::unique_ptr<detail::RgbaOverYuvRows> overlay_;
    std::unique_ptr<detail::BandPool> overlayBands_;
    detail::FramePtr videoFrame_;
    std::mutex spareMutex_;
    std::vector<detail::FramePtr> spareFrames_; // converted frames the encoder is done with
    std::unique_ptr<detail::AacEncoder> audio_;
    detail::HandoffQueue<VideoItem> videoQueue_;
    detail::HandoffQueue<std::vector<float>> audioQueue_;
    std::mutex appendMutex_;
    std::optional<int64_t> lastPts_;
    std::atomic<State> state_ { State::writing };
    std::atomic<bool> cancelRequested_ { false };
    std::atomic<bool> failed_ { false };
    mutable std::mutex errorMutex_;
    std::exception_ptr error_;
    std::atomic<int> dropped_ { 0 };
    std::atomic<int> written_ { 0 };
    std::thread videoThread_;
    std::thread audioThread_;
};

MovieWriter::MovieWriter(MovieWriterSettings settings)
    : impl_(std::make_unique<Impl>(std::move(settings)))
{
}

MovieWriter::~MovieWriter() = default;

const MovieWriterSettings& MovieWriter::settings() const { return impl_->settings(); }
const std::shared_ptr<gpu::PixelBufferPool>& MovieWriter::pixelBufferPool() const { return impl_->pool(); }
bool MovieWriter::isReadyForMoreVideo() const { return impl_->isReadyForMoreVideo(); }

bool MovieWriter::appendVideoFrame(std::shared_ptr<const gpu::PixelBuffer> frame, double time)
{
    return impl_->appendVideo(std::move(frame), time);
}

bool MovieWriter::appendVideoFrameRetrying(
    std::shared_ptr<const gpu::PixelBuffer> frame, double time, int attempts, std::chrono::milliseconds interval)
{
    return impl_->appendVideoRetrying(std::move(frame), time, attempts, interval);
}

bool MovieWriter::appendYuvVideoFrameRetrying(
    const YuvPlanes& planes, double time, int attempts, std::chrono::milliseconds interval)
{
    return impl_->appendYuv(planes, time, attempts, interval);
}

bool MovieWriter::appendRGBAOverYuvVideoFrameRetrying(const std::byte* rgba, int bytesPerRow, const YuvPlanes& below,
    double time, int attempts, std::chrono::milliseconds interval)
{
    return impl_->appendRGBAOverYuv(rgba, bytesPerRow, below, time, attempts, interval);
}

bool MovieWriter::appendRGBAVideoFrameRetrying(
    const std::byte* rgba, int bytesPerRow, double time, int attempts, std::chrono::milliseconds interval)
{
    return impl_->appendRGBA(rgba, bytesPerRow, time, attempts, interval);
}

void MovieWriter::appendAudioSamples(const float* interleaved, int frameCount)
{
    impl_->appendAudio(interleaved, frameCount);
}

int MovieWriter::droppedFrameCount() const { return impl_->dropped(); }
int MovieWriter::writtenFrameCount() const { return impl_->written(); }
std::filesystem::path MovieWriter::finish() { return impl_->finish(); }
void MovieWriter::cancel() { impl_->cancel(); }

} // namespace platform::media
