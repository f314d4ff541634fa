#include <Worker/ProjectThumbnail.hpp>

#include <Worker/ContentTick.hpp>
#include <Worker/ThumbnailErrors.hpp>

#include <Common/Constants.hpp>

#include <QBuffer>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace worker {

namespace {

using platform::async::Promise;
using Pictures = std::map<QUuid, std::map<std::int64_t, QImage>>;

int rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

constexpr std::int64_t shownRows = 3;

QByteArray pngOf(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || data.isEmpty()) {
        throw CompositionRenderThumbnailException(CompositionRenderThumbnailError::nilData);
    }
    return data;
}

QImage compose(
    const std::vector<ProjectThumbnailCell>& cells, const Pictures& pictures, const ProjectThumbnailGeometry& geometry)
{
    QImage image(geometry.width, geometry.height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        throw CompositionRenderThumbnailException(CompositionRenderThumbnailError::nilCGImage);
    }
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const ProjectThumbnailCell& cell : cells) {
        const auto element = pictures.find(cell.element->id());
        if (element == pictures.end()) {
            continue;
        }
        const auto picture = element->second.find(cell.thumbnailIndex);
        if (picture == element->second.end() || picture->second.isNull()) {
            continue;
        }
        const QImage& source = picture->second;
        const QSizeF pixels(source.width(), source.height());
        const double across = cell.box.width() / pixels.width();
        const double down = cell.box.height() / pixels.height();
        const double factor = cell.fitsInside ? std::min(across, down) : std::max(across, down);
        const QSizeF shown = pixels * factor;
        const QPointF centre(cell.box.x() + cell.box.width() / 2.0, cell.box.y() + cell.box.height() / 2.0);
        painter.save();
        painter.setClipRect(cell.clip);
        painter.drawImage(QRectF(centre - QPointF(shown.width() / 2, shown.height() / 2), shown), source);
        painter.restore();
    }
    painter.end();
    return image;
}

// One element's thumbnails: those the cache holds, and the rest from the element.
Promise<std::map<std::int64_t, QImage>> fetch(const std::shared_ptr<const model::ThumbnailProvider>& element,
    const std::set<std::int64_t>& indices, const ProjectThumbnailSources& sources, const QSizeF& size)
{
    std::map<std::int64_t, QImage> found;
    std::vector<std::int64_t> missing;
    for (const std::int64_t index : indices) {
        auto cached = sources.cached ? sources.cached(element, index) : std::nullopt;
        if (cached) {
            found.emplace(index, std::move(*cached));
        } else {
            missing.push_back(index);
        }
    }
    if (missing.empty()) {
        return Promise<std::map<std::int64_t, QImage>>::resolved(std::move(found));
    }
    return element->thumbnails(missing, size).then([found](std::map<std::int64_t, QImage> made) {
        made.insert(found.begin(), found.end());
        return made;
    });
}

} // namespace

ProjectThumbnailGeometry::ProjectThumbnailGeometry(double screenScale)
    : width(rounded(414 * screenScale))
    , height(rounded(126 * screenScale))
    , gap(rounded(3 * screenScale))
    , cellHeight(rounded((height - 2.0 * gap) / 3))
    , cellWidth(rounded(cellHeight * 1.6))
    , lastTick(static_cast<std::int64_t>(std::ceil(width * common::Constants::timelineTicksPerSecond / cellWidth)))
{
}

std::vector<ProjectThumbnailCell> projectThumbnailCells(const model::Composition& composition,
    const ProjectThumbnailGeometry& geometry,
    const std::function<std::shared_ptr<const model::ThumbnailProvider>(const model::ComposableElementWrapper&)>&
        provider)
{
    const double ticksPerPixel = common::Constants::timelineTicksPerSecond / geometry.cellWidth;
    const auto secondTicks = static_cast<std::int64_t>(common::Constants::timelineTicksPerSecond);
    std::vector<ProjectThumbnailCell> cells;
    for (const model::ComposedElement& layer : composition.composedElements) {
        if (layer.startTick >= geometry.lastTick || layer.layerIndex < 0 || layer.layerIndex >= shownRows) {
            continue;
        }
        const std::int64_t duration = layer.duration();
        const int start = rounded(static_cast<double>(layer.startTick) / ticksPerPixel);
        const int end
            = std::min(geometry.width, rounded(static_cast<double>(layer.startTick + duration) / ticksPerPixel));
        if (start >= end) {
            continue;
        }
        const std::shared_ptr<const model::ThumbnailProvider> element = provider(layer.element);
        // Row 0 is the bottom row of the picture.
        const int top
            = geometry.height - static_cast<int>(layer.layerIndex) * geometry.rowPitch() - geometry.cellHeight;
        int left = start;
        for (std::int64_t k = 0; left < end; ++k) {
            const int right = std::min(end, left + geometry.cellWidth);
            const std::int64_t localTick = secondTicks * k;
            const auto content
                = localTick <= duration ? contentTick(layer, static_cast<double>(localTick)) : std::nullopt;
            if (content) {
                ProjectThumbnailCell cell;
                cell.element = element;
                cell.fitsInside = layer.element.isDrawingSequence();
                cell.thumbnailIndex = element->thumbnailIndex(*content);
                cell.clip = QRect(left, top, right - left, geometry.cellHeight);
                cell.box = QRect(left, top, geometry.cellWidth, geometry.cellHeight);
                cells.push_back(cell);
            }
            left = right;
        }
    }
    return cells;
}

Promise<QByteArray> makeProjectThumbnail(
    const model::Composition& composition, double screenScale, ProjectThumbnailSources sources)
{
    const ProjectThumbnailGeometry geometry(screenScale);
    auto cells = std::make_shared<const std::vector<ProjectThumbnailCell>>(
        projectThumbnailCells(composition, geometry, sources.provider));

    // Each element once, in the order the cells first show it, with every index it needs.
    std::vector<std::shared_ptr<const model::ThumbnailProvider>> elements;
    std::map<QUuid, std::set<std::int64_t>> needed;
    for (const ProjectThumbnailCell& cell : *cells) {
        const QUuid id = cell.element->id();
        if (!needed.contains(id)) {
            elements.push_back(cell.element);
        }
        needed[id].insert(cell.thumbnailIndex);
    }

    const QSizeF size(geometry.cellWidth, geometry.cellHeight);
    Promise<std::shared_ptr<Pictures>> chain
        = Promise<std::shared_ptr<Pictures>>::resolved(std::make_shared<Pictures>());
    for (const auto& element : elements) {
        chain = chain.then(
            [element, indices = needed.at(element->id()), sources, size](std::shared_ptr<Pictures> pictures) {
                return fetch(element, indices, sources, size)
                    .then([pictures, id = element->id()](std::map<std::int64_t, QImage> found) {
                        (*pictures)[id] = std::move(found);
                        return pictures;
                    });
            });
    }
    return chain.then([cells, geometry](const std::shared_ptr<Pictures>& pictures) {
        return pngOf(compose(*cells, *pictures, geometry));
    });
}

} // namespace worker
