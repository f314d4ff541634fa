#include <platform/pdf/PdfDocument.hpp>
#include <platform/pdf/PdfError.hpp>

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::pdf::PdfDocument;
using platform::pdf::PdfError;
using platform::pdf::PdfException;

// A letter page and a small page; the first is filled red.
QString writePdf(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("pages.pdf"));
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(612, 792), QPageSize::Point));
    writer.setPageMargins({});
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 612, 792), Qt::red);
    writer.setPageSize(QPageSize(QSizeF(50, 40), QPageSize::Point));
    writer.newPage();
    painter.fillRect(QRect(0, 0, 50, 40), Qt::blue);
    painter.end();
    return path;
}

PdfError errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const PdfException& exception) {
        return exception.code();
    }
    ADD_FAILURE() << "no PdfException";
    return PdfError::renderFailed;
}

TEST(PdfDocument, PagesHaveTheirMediaBoxesAndRender)
{
    QTemporaryDir folder;
    const PdfDocument document(writePdf(folder));
    ASSERT_EQ(document.pageCount(), 2);
    EXPECT_EQ(document.pageSize(0), QSizeF(612, 792));
    EXPECT_EQ(document.pageSize(1), QSizeF(50, 40));
    EXPECT_EQ(document.pageSize(2), std::nullopt);
    const QImage page = document.render(0, { 61, 79 });
    ASSERT_EQ(page.size(), QSize(61, 79));
    const QColor centre = page.pixelColor(30, 40);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
    EXPECT_EQ(errorOf([&] { std::ignore = document.render(2, { 10, 10 }); }), PdfError::pageOutOfRange);
    EXPECT_EQ(errorOf([&] { std::ignore = document.render(-1, { 10, 10 }); }), PdfError::pageOutOfRange);
}

TEST(PdfDocument, FilesThatAreNoPdfAreRefused)
{
    QTemporaryDir folder;
    const QString notPdf = folder.filePath(QStringLiteral("text.pdf"));
    QFile file(notPdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a pdf");
    file.close();
    for (const QString& path : { notPdf, folder.filePath(QStringLiteral("missing.pdf")) }) {
        EXPECT_EQ(errorOf([&] { PdfDocument document(path); }), PdfError::unableToOpen) << path.toStdString();
    }
}

} // namespace
