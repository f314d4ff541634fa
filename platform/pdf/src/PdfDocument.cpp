#include <platform/pdf/PdfDocument.hpp>

#include <platform/pdf/PdfError.hpp>

#include <QPdfDocument>
#include <QPainter>

namespace platform::pdf {

struct PdfDocument::Document {
    QPdfDocument document;
};

PdfDocument::PdfDocument(const QString& path)
    : document_(std::make_unique<Document>())
{
    if (document_->document.load(path) != QPdfDocument::Error::None || document_->document.pageCount() <= 0) {
        throw PdfException(PdfError::unableToOpen, path.toStdString());
    }
}

PdfDocument::~PdfDocument() = default;
PdfDocument::PdfDocument(PdfDocument&&) noexcept = default;
PdfDocument& PdfDocument::operator=(PdfDocument&&) noexcept = default;

int PdfDocument::pageCount() const
{
    return document_->document.pageCount();
}

std::optional<QSizeF> PdfDocument::pageSize(int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= pageCount()) {
        return std::nullopt;
    }
    return document_->document.pagePointSize(pageIndex);
}

QImage PdfDocument::render(int pageIndex, QSize pixelSize) const
{
    if (pageIndex < 0 || pageIndex >= pageCount()) {
        throw PdfException(PdfError::pageOutOfRange);
    }
    QImage image = document_->document.render(pageIndex, pixelSize);
    if (image.isNull()) {
        throw PdfException(PdfError::renderFailed);
    }
    // Pages are drawn on paper: transparent areas of the rendering become white.
    QImage page(image.size(), QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.drawImage(0, 0, image);
    }
    return page;
}

} // namespace platform::pdf
