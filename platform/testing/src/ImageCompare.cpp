#include "platform/testing/ImageCompare.hpp"

#include <QDir>

#include <cstdlib>

namespace platform::testing {
namespace {

QString describe(QRgb colour)
{
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(qRed(colour))
        .arg(qGreen(colour))
        .arg(qBlue(colour))
        .arg(qAlpha(colour));
}

bool within(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

} // namespace

::testing::AssertionResult imagesMatch(const QImage& actual, const QImage& expected, int tolerance)
{
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << "sizes differ: " << actual.width() << "x" << actual.height()
                                             << " vs " << expected.width() << "x" << expected.height();
    }
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!within(a.pixel(x, y), e.pixel(x, y), tolerance)) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << describe(a.pixel(x, y)).toStdString()
                       << ", expected " << describe(e.pixel(x, y)).toStdString();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult pixelMatches(const QImage& image, int x, int y, QColor expected, int tolerance)
{
    if (!image.valid(x, y)) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") lies outside the image";
    }
    const QRgb actual = image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
    if (within(actual, expected.rgba(), tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(actual).toStdString()
                                         << ", expected " << describe(expected.rgba()).toStdString();
}

QString artifactPath(const QString& fileName)
{
    QString folder = qEnvironmentVariable("PLUMO_TEST_ARTIFACTS");
    if (folder.isEmpty()) {
        folder = QDir::tempPath() + QStringLiteral("/plumo3-test-artifacts");
    }
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + fileName;
}

} // namespace platform::testing
