#include "JourneyFrames.hpp"

#include "Journey.hpp"

#include <PersistentStore/PersistentStore.hpp>
#include <Record/CaptureImageManager.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/CompositionWorker.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <QColor>

#include <algorithm>
#include <array>
#include <memory>

namespace journeys {

namespace {

// Mean colour and whether every channel stays within a few steps across the block.
struct Block {
    QColor mean;
    bool flat = true;
};

Block blockOf(const QImage& picture, const QRect& area)
{
    std::array<double, 3> sum {};
    std::array<int, 3> low { 255, 255, 255 };
    std::array<int, 3> high {};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const std::array<int, 3> channels { qRed(line[x]), qGreen(line[x]), qBlue(line[x]) };
            for (std::size_t channel = 0; channel < 3; ++channel) {
                sum[channel] += channels[channel];
                low[channel] = std::min(low[channel], channels[channel]);
                high[channel] = std::max(high[channel], channels[channel]);
            }
        }
    }
    const double count = static_cast<double>(area.width()) * area.height();
    Block block;
    block.mean = QColor::fromRgbF(static_cast<float>(sum[0] / count / 255), static_cast<float>(sum[1] / count / 255),
        static_cast<float>(sum[2] / count / 255));
    for (std::size_t channel = 0; channel < 3; ++channel) {
        block.flat = block.flat && high[channel] - low[channel] <= 6;
    }
    return block;
}

// Premultiplied: what a transparent pixel leaves over black.
QImage overBlack(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

::testing::AssertionResult picturesAlike(
    const QImage& output, const QImage& offscreen, FrameTolerance tolerance, const QString& name)
{
    if (output.isNull() || offscreen.isNull()) {
        return ::testing::AssertionFailure() << name.toStdString() << ": no picture to compare";
    }
    if (output.size() != offscreen.size()) {
        return ::testing::AssertionFailure() << name.toStdString() << ": " << output.width() << "x" << output.height()
                                             << " against " << offscreen.width() << "x" << offscreen.height();
    }
    const QImage actual = overBlack(output);
    const QImage expected = overBlack(offscreen);
    const int side = std::max(4, actual.width() / 64);
    // The block that strays furthest past what it is allowed.
    double excess = -1;
    QRect worstArea;
    Block worstActual;
    Block worstExpected;
    for (int top = 0; top + side <= actual.height(); top += side) {
        for (int left = 0; left + side <= actual.width(); left += side) {
            const QRect area(left, top, side, side);
            const Block want = blockOf(expected, area);
            const Block got = blockOf(actual, area);
            const double over = deltaE(got.mean, want.mean) - (want.flat ? tolerance.flat : tolerance.edges);
            if (worstArea.isNull() || over > excess) {
                excess = over;
                worstArea = area;
                worstActual = got;
                worstExpected = want;
            }
        }
    }
    if (excess <= 0) {
        return ::testing::AssertionSuccess();
    }
    if (!name.isEmpty()) {
        output.save(platform::testing::artifactPath(name + QStringLiteral("-output.png")));
        offscreen.save(platform::testing::artifactPath(name + QStringLiteral("-offscreen.png")));
    }
    return ::testing::AssertionFailure() << name.toStdString() << ": the " << (worstExpected.flat ? "flat" : "edged")
                                         << " block at (" << worstArea.x() << ", " << worstArea.y() << ") is "
                                         << worstActual.mean.name().toStdString() << " against "
                                         << worstExpected.mean.name().toStdString() << " offscreen, ΔE "
                                         << deltaE(worstActual.mean, worstExpected.mean);
}

OffscreenProject::OffscreenProject(const model::GalleryDocument& project)
    : document_(persistent_store::PersistentStore::shared().compositionDocument(
        *project.elementDocumentPersistentStoreId(), [](const model::ComposableElementWrapper& element) {
            // Workers as the application makes them, from the sources it installed.
            static const worker::WorkerDispatch dispatch;
            return dispatch.makeWorker(element);
        }))
{
    memory_.setComposition(document_.composition);
}

OffscreenProject::~OffscreenProject()
{
    memory_.unloadAll();
}

QImage OffscreenProject::at(double tick, QSize size)
{
    const auto key = std::make_pair(tick, std::make_pair(size.width(), size.height()));
    if (const auto found = drawn_.find(key); found != drawn_.end()) {
        return found->second;
    }
    // As a still export settles: what the tick needs loaded, then every layer's frame brought to it exactly.
    auto worker = std::make_shared<worker::CompositionWorker>(document_.composition);
    const auto settled = memory_.prepare(tick).then(
        [worker, tick](const std::vector<model::LoadResult>&) { return worker->seekAsync(tick, 0); });
    if (!waitFor([&] { return !settled.isPending(); }, 2min) || settled.isRejected()) {
        ADD_FAILURE() << "the offscreen project does not settle at tick " << tick;
        return {};
    }
    QImage picture = record::CaptureImageManager::renderStill(document_.composition, tick, size);
    drawn_.emplace(key, picture);
    return picture;
}

} // namespace journeys
