#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

namespace platform::pdf {

// An open PDF file. Page sizes are media boxes in points (1/72 inch); pages render with a white background.
class PdfDocument {
public:
    // Throws PdfException(unableToOpen) when the file is missing or not a readable PDF.
    explicit PdfDocument(const QString& path);
    ~PdfDocument();
    PdfDocument(PdfDocument&&) noexcept;
    PdfDocument& operator=(PdfDocument&&) noexcept;

    [[nodiscard]] int pageCount() const;
    // None for an index outside the document.
    [[nodiscard]] std::optional<QSizeF> pageSize(int pageIndex) const;
    // The page scaled to fill `pixelSize`. Throws PdfException: pageOutOfRange, renderFailed.
    [[nodiscard]] QImage render(int pageIndex, QSize pixelSize) const;

private:
    struct Document;
    std::unique_ptr<Document> document_;
};

} // namespace platform::pdf
