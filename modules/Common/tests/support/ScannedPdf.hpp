#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <vector>

namespace common_test {

// A PDF as scanners write it: each page one JPEG picture (a /DCTDecode image XObject) and nothing else, the page
// as large as its picture in points. The media probe takes such a file for a motion-JPEG movie of its pages.
inline QByteArray scannedPdf(const std::vector<QImage>& pages)
{
    const auto number = [](qsizetype value) { return QByteArray::number(value); };
    // Objects 1 and 2, the catalogue and the page tree, are written once the pages are known.
    std::vector<QByteArray> objects(2);
    QByteArray kids;
    for (const QImage& page : pages) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        page.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG");
        const QByteArray width = number(page.width());
        const QByteArray height = number(page.height());
        objects.push_back("<< /Type /XObject /Subtype /Image /Width " + width + " /Height " + height
            + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " + number(jpeg.size())
            + " >>\nstream\n" + jpeg + "\nendstream");
        const qsizetype image = static_cast<qsizetype>(objects.size());
        const QByteArray drawing = "q " + width + " 0 0 " + height + " 0 0 cm /Scan Do Q";
        objects.push_back("<< /Length " + number(drawing.size()) + " >>\nstream\n" + drawing + "\nendstream");
        const qsizetype contents = static_cast<qsizetype>(objects.size());
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + width + ' ' + height
            + "] /Resources << /XObject << /Scan " + number(image) + " 0 R >> >> /Contents " + number(contents)
            + " 0 R >>");
        kids += number(static_cast<qsizetype>(objects.size())) + " 0 R ";
    }
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + number(static_cast<qsizetype>(pages.size())) + " >>";
    QByteArray pdf = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        offsets.push_back(pdf.size());
        pdf += number(static_cast<qsizetype>(index + 1)) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    const qsizetype table = pdf.size();
    pdf += "xref\n0 " + number(static_cast<qsizetype>(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) {
        pdf += number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + number(static_cast<qsizetype>(objects.size() + 1)) + " /Root 1 0 R >>\nstartxref\n"
        + number(table) + "\n%%EOF\n";
    return pdf;
}

} // namespace common_test
