#include "SequentialVideoReader/SequentialVideoReader.hpp"

#include <Common/Constants.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/media/SequentialFrameReader.hpp>

#include <QDebug>

#include <algorithm>
#include <map>
#include <tuple>

namespace sequential_video_reader {

std::string describe(SequentialVideoReaderError error)
{
    switch (error) {
    case SequentialVideoReaderError::assetNotFound:
        return "assetNotFound: the video's movie file is not available";
    }
    return "unknown sequential video reader error";
}

namespace {

double seconds(double ticks)
{
    return ticks / common::Constants::ticksPerSecond;
}

platform::async::ConcurrentQueue& openingQueue()
{
    return platform::async::globalQueue();
}

} // namespace

platform::async::Promise<std::shared_ptr<SequentialVideoReader>> SequentialVideoReader::make(
    std::filesystem::path path, double primeTick, QSize maximumSize, int decodeThreads)
{
    using Result = std::shared_ptr<SequentialVideoReader>;
    // Not a structured binding: lambdas below capture the resolver.
    auto pending = platform::async::Promise<Result>::pending();
    auto promise = std::move(pending.first);
    const auto resolver = pending.second;
    openingQueue().async([path = std::move(path), primeTick, maximumSize, decodeThreads, resolver] {
        try {
            auto frames = std::make_unique<platform::media::SequentialFrameReader>(path, maximumSize, decodeThreads);
            frames->frame(seconds(std::max(0.0, primeTick)));
            auto reader = std::make_shared<SequentialVideoReader>(std::move(frames));
            platform::async::MainQueue::async([resolver, reader] { resolver.fulfill(reader); });
        } catch (...) {
            platform::async::MainQueue::async([resolver, error = std::current_exception()] { resolver.reject(error); });
        }
    });
    return promise;
}

SequentialVideoReader::SequentialVideoReader(std::unique_ptr<platform::media::SequentialFrameReader> reader)
    : reader_(std::move(reader))
{
}

SequentialVideoReader::~SequentialVideoReader() = default;

std::shared_ptr<const platform::gpu::PixelBuffer> SequentialVideoReader::pixelBuffer(double forTime)
{
    return pixelBufferShownAt(forTime, {});
}

std::shared_ptr<const platform::gpu::PixelBuffer> SequentialVideoReader::pixelBufferShownAt(
    double forTime, QSizeF shownSize)
{
    std::lock_guard lock(mutex_);
    if (!reader_) {
        return nullptr;
    }
    try {
        const int reduction = platform::media::shownSizeReduction(reader_->outputSize(), shownSize);
        const auto frame = reader_->frame(seconds(forTime), reduction);
        return frame ? frame->pixels : nullptr;
    } catch (const std::exception& error) {
        // A clip that fails mid-way (damaged or removed) shows no more frames rather than failing each draw.
        qWarning().noquote() << "READING VIDEO FRAME: " << error.what();
        reader_.reset();
        return nullptr;
    }
}

void SequentialVideoReader::detach()
{
    std::lock_guard lock(mutex_);
    reader_.reset();
}

bool SequentialVideoReader::isDetached() const
{
    std::lock_guard lock(mutex_);
    return !reader_;
}

namespace {

double elementTick(std::int64_t startTick, std::int64_t trimTick, std::int64_t tick)
{
    return static_cast<double>(std::max<std::int64_t>(0, tick - startTick) + trimTick);
}

} // namespace

double layerLocalTick(const model::ComposedElement& layer, std::int64_t tick)
{
    return elementTick(layer.startTick, layer.trimTick, tick);
}

double layerLocalTick(const model::VideoLayerPlacement& placement, std::int64_t tick)
{
    return elementTick(placement.startTick, placement.trimTick, tick);
}

platform::async::Promise<void> installReaders(const model::Composition& composition, std::int64_t startTick,
    const VideoAssetLocator& locate, const ReaderInstaller& install, int decodeThreads)
{
    using ReaderPromise = platform::async::Promise<std::shared_ptr<SequentialVideoReader>>;
    // Layers that play one clip at the same times (same placement, start, trim and length) share one reader: one
    // decode.
    using SharingKey = std::tuple<std::filesystem::path, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
        std::int64_t, double>;
    std::map<SharingKey, std::size_t> shared;
    std::vector<ReaderPromise> readers;
    std::vector<std::pair<model::ComposedElement, std::size_t>> layers; // each with its reader's index
    // Nested compositions' video layers too: their workers draw from readers like the top level's.
    for (const model::VideoLayerPlacement& placement : model::videoLayerPlacements(composition)) {
        const model::VideoElement& video = *placement.layer.element.videoElement();
        const std::optional<std::filesystem::path> path = locate(video);
        if (!path) {
            readers.push_back(ReaderPromise::rejected(SequentialVideoReaderException(
                SequentialVideoReaderError::assetNotFound, video.id().toString().toStdString())));
            layers.emplace_back(placement.layer, readers.size() - 1);
            continue;
        }
        const SharingKey key { *path, placement.startTick, placement.trimTick, placement.duration,
            placement.layer.startTick, placement.layer.trimTick, video.duration };
        const auto [found, isNew] = shared.try_emplace(key, readers.size());
        if (isNew) {
            readers.push_back(
                SequentialVideoReader::make(*path, layerLocalTick(placement, startTick), {}, decodeThreads));
        }
        layers.emplace_back(placement.layer, found->second);
    }
    // Install only when every reader could be made, so a failure leaves no layer half set up.
    return ReaderPromise::all(std::move(readers))
        .then([layers = std::move(layers), install](const std::vector<std::shared_ptr<SequentialVideoReader>>& made) {
            for (const auto& [layer, reader] : layers) {
                install(layer, made[reader]);
            }
        });
}

} // namespace sequential_video_reader
