#include "FakeStores.hpp"

#include <MetalGlobals/GpuLayouts.hpp>

#include <platform/async/MainQueue.hpp>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstring>
#include <stdexcept>

namespace worker_elements_test {

namespace {

const FakeStoredDrawings::Entry& entryFor(const FakeStoredDrawings& store, const model::PersistentStoreId& id)
{
    const auto found = store.drawings.find(&id);
    if (found == store.drawings.end()) {
        throw std::runtime_error("no stored drawing");
    }
    return found->second;
}

template <typename Index> void appendIndices(QByteArray& bytes, const std::vector<std::uint32_t>& indices)
{
    for (const auto index : indices) {
        const auto narrow = static_cast<Index>(index);
        bytes.append(reinterpret_cast<const char*>(&narrow), sizeof narrow);
    }
}

std::vector<std::uint32_t> readIndices(const core_data_model::DrawingRenderingData& data)
{
    std::vector<std::uint32_t> indices;
    const QByteArray& bytes = *data.indexData;
    const bool wide = data.indexType == common::RenderingIndexType::uint32;
    for (qsizetype at = 0; at < bytes.size(); at += wide ? 4 : 2) {
        std::uint32_t value = 0;
        if (wide) {
            std::memcpy(&value, bytes.constData() + at, 4);
        } else {
            std::uint16_t narrow = 0;
            std::memcpy(&narrow, bytes.constData() + at, 2);
            value = narrow;
        }
        indices.push_back(value);
    }
    return indices;
}

} // namespace

core_data_model::DrawingRenderingData FakeStoredDrawings::drawingRenderingData(const model::PersistentStoreId& drawingId)
{
    callsOffTheGuiThread += platform::async::MainQueue::isCurrent() ? 0 : 1;
    ++geometryFetches;
    return entryFor(*this, drawingId).data;
}

std::int32_t FakeStoredDrawings::drawingVersion(const model::PersistentStoreId& drawingId)
{
    callsOffTheGuiThread += platform::async::MainQueue::isCurrent() ? 0 : 1;
    const auto& entry = entryFor(*this, drawingId);
    if (!entry.version) {
        throw std::runtime_error("version unreadable");
    }
    return *entry.version;
}

QImage FakeStoredPdfPages::pdfPageImage(const model::PDFElement&, int pageIndex)
{
    callsOffTheGuiThread += platform::async::MainQueue::isCurrent() ? 0 : 1;
    pagesAsked.push_back(pageIndex);
    if (refuse) {
        throw std::runtime_error("the document cannot be had");
    }
    if (!document) {
        return fixedPage;
    }
    const auto size = document->pageSize(pageIndex);
    if (!size) {
        throw std::runtime_error("page index out of range");
    }
    return document->render(pageIndex, size->toSize());
}

void writeColourPagesPdf(const QString& path, const std::vector<QColor>& colours, QSizeF size)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(size, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (std::size_t page = 0; page < colours.size(); ++page) {
        if (page > 0) {
            writer.newPage();
        }
        painter.fillRect(QRectF(QPointF(0, 0), size), colours[page]);
    }
}

model::Drawing blankDrawing()
{
    return model::Drawing(QUuid::createUuid(), QRectF(0, 0, 64, 64), std::nullopt, 1);
}

core_data_model::DrawingRenderingData squareGeometry(
    float x0, float y0, float x1, float y1, QRgb colour, common::RenderingIndexType indexType)
{
    const std::uint32_t rgba = metal_globals::Vertex::packColor(QColor::fromRgba(colour));
    const metal_globals::Vertex corners[4] = { { x0, y0, rgba }, { x1, y0, rgba }, { x1, y1, rgba }, { x0, y1, rgba } };
    core_data_model::DrawingRenderingData data;
    data.indexType = indexType;
    data.vertexData = QByteArray(reinterpret_cast<const char*>(corners), sizeof corners);
    QByteArray indices;
    const std::vector<std::uint32_t> order { 0, 1, 2, 2, 3, 0 };
    if (indexType == common::RenderingIndexType::uint32) {
        appendIndices<std::uint32_t>(indices, order);
    } else {
        appendIndices<std::uint16_t>(indices, order);
    }
    data.indexData = indices;
    return data;
}

core_data_model::DrawingRenderingData joined(const std::vector<core_data_model::DrawingRenderingData>& parts)
{
    core_data_model::DrawingRenderingData data;
    data.indexType = common::RenderingIndexType::uint16;
    data.vertexData = QByteArray();
    data.indexData = QByteArray();
    std::uint32_t base = 0;
    for (const auto& part : parts) {
        std::vector<std::uint32_t> indices = readIndices(part);
        for (auto& index : indices) {
            index += base;
        }
        appendIndices<std::uint16_t>(*data.indexData, indices);
        data.vertexData->append(*part.vertexData);
        base += static_cast<std::uint32_t>(part.vertexData->size() / 12);
    }
    return data;
}

} // namespace worker_elements_test
