// The writer's documents as real consumers take them: valid against the SVG 1.1 DTD (xmllint), and drawn by
// librsvg (rsvg-convert) as the drawing draws itself.
#include "DrawingFixtures.hpp"
#include "InteriorPixels.hpp"

#include <Drawing/DrawingOperations.hpp>
#include <Drawing/SVGSerializer.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;
using Wrappers = std::vector<model::DrawingElementWrapper>;

const QString svgCatalogue = QStringLiteral("/usr/share/xml/w3c-sgml-lib/schema/dtd/catalog.xml");

model::Drawing frameOf(const Wrappers& elements)
{
    auto frame = drawingOf(elements);
    frame.bounds = bounds(elements);
    return frame;
}

QString written(std::vector<model::Drawing> frames, std::int64_t rate = 12)
{
    FakeGraphicsSource store;
    return SVGSerializer(store.source())
        .serialize(model::DrawingSequence(QUuid::createUuid(), std::move(frames), rate, std::nullopt, {}));
}

struct ToolRun {
    int exitCode = -1;
    QString output;
};

ToolRun run(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        return {};
    }
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAll()) };
}

Wrappers sampleElements()
{
    model::Shape ring = square(5, 5, 60, QColor(30, 120, 200));
    ring.paths.push_back(graphics::testing::rectangle(20, 20, 30, 30, false));
    model::Shape faded = rect(40, 30, 50, 20, QColor::fromRgbF(1, 0.5, 0, 0.5));
    model::Shape shaded = square(10, 70, 40);
    shaded.color = model::Color::gradient(
        model::GradientColor { { { QColor(255, 0, 0), 0 }, { QColor(0, 200, 0), 0.6F }, { QColor(0, 0, 255), 1 } },
            QPointF(10, 70), QPointF(50, 110) });
    model::Shape curve = square(60, 60, 30, QColor(90, 20, 110));
    curve.paths[0].nodes[0].outHandle = model::FloatPoint { 80, 40 };
    curve.paths[0].nodes[1].inHandle = model::FloatPoint { 95, 50 };
    model::Shape clear = square(0, 0, 100);
    clear.color = model::Color::clear();
    return { ring, model::Symbol { { faded, shaded } }, curve, clear };
}

class SVGConsumersTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    QString save(const QString& text, const QString& name)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }
};

TEST_F(SVGConsumersTest, DocumentsAreValidSvg11)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty() || !QFile::exists(svgCatalogue)) {
        GTEST_SKIP() << "xmllint or the SVG 1.1 DTD is missing";
    }
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XML_CATALOG_FILES"), svgCatalogue);
    const auto elements = sampleElements();
    model::Shape noStops = square(0, 0, 5);
    noStops.color = model::Color::gradient(model::GradientColor { {}, QPointF(), QPointF(5, 5) });
    const std::vector<std::pair<QString, QString>> documents {
        { QStringLiteral("empty.svg"), written({}) },
        { QStringLiteral("one.svg"), written({ frameOf(elements) }) },
        { QStringLiteral("empty-frame.svg"), written({ frameOf({}) }) },
        { QStringLiteral("three.svg"), written({ frameOf(elements), frameOf({ noStops }), frameOf({}) }) },
    };
    for (const auto& [name, text] : documents) {
        const ToolRun check = run(QStringLiteral("xmllint"),
            { QStringLiteral("--valid"), QStringLiteral("--nonet"), QStringLiteral("--noout"), save(text, name) },
            environment);
        EXPECT_EQ(check.exitCode, 0) << name.toStdString() << ": " << check.output.toStdString();
    }
}

TEST_F(SVGConsumersTest, LibrsvgDrawsOneFrameAsTheDrawingDrawsItself)
{
    if (QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty()) {
        GTEST_SKIP() << "rsvg-convert is missing";
    }
    const auto elements = sampleElements();
    const auto frame = frameOf(elements);
    const QString png = folder.filePath(QStringLiteral("frame.png"));
    // The integer box: floor of the origin, ceiling of the far edges.
    const int left = static_cast<int>(std::floor(frame.bounds.left()));
    const int top = static_cast<int>(std::floor(frame.bounds.top()));
    const int width = static_cast<int>(std::ceil(frame.bounds.right())) - left;
    const int height = static_cast<int>(std::ceil(frame.bounds.bottom())) - top;
    const ToolRun convert = run(QStringLiteral("rsvg-convert"),
        { QStringLiteral("--width"), QString::number(width), QStringLiteral("--height"), QString::number(height),
            QStringLiteral("--output"), png, save(written({ frame }), QStringLiteral("frame.svg")) });
    ASSERT_EQ(convert.exitCode, 0) << convert.output.toStdString();
    const QImage librsvg = QImage(png).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(librsvg.size(), QSize(width, height));

    QImage expected(width, height, QImage::Format_ARGB32);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        drawDrawingElements(painter, QTransform::fromTranslate(-left, -top), drawingElements(frame));
    }
    librsvg.save(platform::testing::artifactPath("drawing-svg-librsvg.png"));
    expected.save(platform::testing::artifactPath("drawing-svg-expected.png"));
    // Away from edges, where the two rasterisers smooth differently, the pixels agree.
    EXPECT_TRUE(interiorPixelsMatch(librsvg, expected, 8));
}

} // namespace
