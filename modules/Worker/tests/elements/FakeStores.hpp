#pragma once

#include <Worker/StoredSources.hpp>

#include <Model/DrawingSequence.hpp>

#include <platform/pdf/PdfDocument.hpp>

#include <QColor>
#include <QImage>
#include <QSizeF>

#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace worker_elements_test {

// Stored drawings by store id object; each call notes whether it ran on the GUI thread.
class FakeStoredDrawings final : public worker::StoredDrawingSource {
public:
    core_data_model::DrawingRenderingData drawingRenderingData(const model::PersistentStoreId& drawingId) override;
    std::int32_t drawingVersion(const model::PersistentStoreId& drawingId) override;

    struct Entry {
        core_data_model::DrawingRenderingData data;
        std::optional<std::int32_t> version; // none: reading the version fails
    };
    std::map<const model::PersistentStoreId*, Entry> drawings;
    int geometryFetches = 0;
    int callsOffTheGuiThread = 0;
};

// Pages of one PDF file drawn at their media-box size, or one fixed picture for every page; each call notes the
// page asked for and whether it ran on the GUI thread.
class FakeStoredPdfPages final : public worker::StoredPdfPageSource {
public:
    QImage pdfPageImage(const model::PDFElement& element, int pageIndex) override;

    std::optional<platform::pdf::PdfDocument> document;
    QImage fixedPage;
    bool refuse = false;
    std::vector<int> pagesAsked;
    int callsOffTheGuiThread = 0;
};

// A PDF of one page per colour, each `size` points, filled with its colour.
void writeColourPagesPdf(const QString& path, const std::vector<QColor>& colours, QSizeF size);

// A drawing with nothing in it but its identity.
model::Drawing blankDrawing();

// A square of two triangles from (x0, y0) to (x1, y1) in one colour, as stored geometry.
core_data_model::DrawingRenderingData squareGeometry(float x0, float y0, float x1, float y1, QRgb colour,
    common::RenderingIndexType indexType = common::RenderingIndexType::uint16);
// Several squares in one drawing.
core_data_model::DrawingRenderingData joined(const std::vector<core_data_model::DrawingRenderingData>& parts);

} // namespace worker_elements_test
