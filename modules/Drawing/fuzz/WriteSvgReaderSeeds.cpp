// Seeds of the SVG reader's fuzz target: documents of the writer (frames, holes, curves, gradients, a timeline),
// a document of nested entities, and the foreign SVG 1.1 files of librsvg's tests when they are installed.
#include "DrawingFixtures.hpp"

#include <Drawing/DrawingOperations.hpp>
#include <Drawing/SVGSerializer.hpp>

#include <platform/testing/SeedWriter.hpp>

#include <QDirIterator>
#include <QFileInfo>
#include <QFile>

namespace {

using namespace drawing_test;
using Wrappers = std::vector<model::DrawingElementWrapper>;

model::Drawing frameOf(const Wrappers& elements)
{
    auto frame = drawingOf(elements);
    frame.bounds = drawing::bounds(elements);
    return frame;
}

QByteArray written(std::vector<model::Drawing> frames, std::int64_t rate)
{
    FakeGraphicsSource store;
    return drawing::SVGSerializer(store.source())
        .serialize(model::DrawingSequence(QUuid::createUuid(), std::move(frames), rate, std::nullopt, {}))
        .toUtf8();
}

} // namespace

int main(int argc, char** argv)
{
    model::Shape ring = square(0, 0, 40, QColor(20, 90, 200));
    ring.paths.push_back(graphics::testing::rectangle(10, 10, 20, 20, false));
    model::Shape curve = square(50, 0, 30, QColor(200, 40, 10));
    curve.paths[0].nodes[0].outHandle = model::FloatPoint { 70, -20 };
    model::Shape shaded = square(0, 50, 20);
    shaded.color = model::Color::gradient(model::GradientColor { { { Qt::red, 0 }, { Qt::blue, 1 } }, QPointF(0, 50), QPointF(20, 70) });
    platform::testing::NamedSeeds seeds {
        { "one-frame.svg", written({ frameOf({ ring }) }, 12) },
        { "three-frames.svg", written({ frameOf({ ring, curve }), frameOf({ shaded, curve }), frameOf({}) }, 24) },
        { "no-frames.svg", written({}, 12) },
        { "entities.svg",
            "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY a \"M0+0L10+0L10+10Z\">\n<!ENTITY b \"&a;&a;&a;&a;\">\n]>\n"
            "<svg><g id=\"drawing_0\"><path fill=\"#FF0000\" d=\"&b;\"/></g></svg>" },
    };
    QDirIterator foreign(QStringLiteral("/usr/libexec/installed-tests/RSVG/fixtures"), { QStringLiteral("*.svg") },
        QDir::Files, QDirIterator::Subdirectories);
    while (foreign.hasNext()) {
        const QString path = foreign.next();
        if (!path.contains(QStringLiteral("/reftests/svg1.1/")) && !path.contains(QStringLiteral("/crash/"))
            && !path.contains(QStringLiteral("/errors/"))) {
            continue;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            seeds.push_back({ ("librsvg-" + QFileInfo(path).fileName()).toStdString(), file.readAll() });
        }
    }
    return platform::testing::writeSeeds(argc, argv, seeds);
}
