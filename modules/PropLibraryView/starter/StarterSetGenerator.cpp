// Makes the prop library's starter set at build time: a handful of props drawn here, written as prop streams and
// stored as a folder store ("Thumbnail", "LegacyData" and tag records), with a resource file listing it.
//
//   plumo3_prop_starter_set <store folder> <out.qrc>

#include "PropStream.hpp"

#include <platform/cloud/FolderDatabase.hpp>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <stdexcept>
#include <numbers>
#include <vector>

namespace {

using namespace composer_view::testing;
using platform::cloud::Asset;
using platform::cloud::Record;
using platform::cloud::RecordID;
using platform::cloud::Reference;

// One closed or open outline, kept both as the prop format's path record and as a painter path for the thumbnail.
class Outline {
public:
    Outline& moveTo(QPointF point) { return add(0, { point }); }
    Outline& lineTo(QPointF point) { return add(1, { point }); }
    Outline& cubicTo(QPointF first, QPointF second, QPointF end) { return add(3, { first, second, end }); }
    Outline& close() { return add(4, {}); }

    [[nodiscard]] Outline transformed(const QTransform& transform) const
    {
        Outline moved = *this;
        for (QPointF& point : moved.points_) {
            point = transform.map(point);
        }
        return moved;
    }
    [[nodiscard]] QByteArray record() const { return pathRecord(types_, points_); }
    [[nodiscard]] QPainterPath painterPath() const
    {
        QPainterPath path;
        std::size_t next = 0;
        for (const char type : types_) {
            switch (type) {
            case 0:
                path.moveTo(points_[next++]);
                break;
            case 1:
                path.lineTo(points_[next++]);
                break;
            case 3:
                path.cubicTo(points_[next], points_[next + 1], points_[next + 2]);
                next += 3;
                break;
            default:
                path.closeSubpath();
                break;
            }
        }
        return path;
    }

private:
    Outline& add(char type, std::initializer_list<QPointF> points)
    {
        types_.append(type);
        points_.insert(points_.end(), points);
        return *this;
    }

    QByteArray types_;
    std::vector<QPointF> points_;
};

struct Shape {
    std::vector<Outline> outlines;
    QRgb color = 0;
};
using Drawing = std::vector<Shape>;

Outline ellipse(QPointF center, double rx, double ry)
{
    // Four cubic quarters; k places the control points of a circle's quarter.
    constexpr double k = 0.5522847498;
    const double x = center.x();
    const double y = center.y();
    return Outline()
        .moveTo({ x + rx, y })
        .cubicTo({ x + rx, y + k * ry }, { x + k * rx, y + ry }, { x, y + ry })
        .cubicTo({ x - k * rx, y + ry }, { x - rx, y + k * ry }, { x - rx, y })
        .cubicTo({ x - rx, y - k * ry }, { x - k * rx, y - ry }, { x, y - ry })
        .cubicTo({ x + k * rx, y - ry }, { x + rx, y - k * ry }, { x + rx, y })
        .close();
}

Outline polygon(const std::vector<QPointF>& corners)
{
    Outline outline;
    outline.moveTo(corners.front());
    for (std::size_t index = 1; index < corners.size(); ++index) {
        outline.lineTo(corners[index]);
    }
    return outline.close();
}

Outline star(QPointF center, double outer, double inner, double turn)
{
    std::vector<QPointF> corners;
    for (int index = 0; index < 10; ++index) {
        const double angle = turn - std::numbers::pi / 2 + index * std::numbers::pi / 5;
        const double radius = index % 2 == 0 ? outer : inner;
        corners.emplace_back(center.x() + radius * std::cos(angle), center.y() + radius * std::sin(angle));
    }
    return polygon(corners);
}

Outline heart(QPointF center, double size)
{
    const double x = center.x();
    const double y = center.y();
    const double s = size / 2;
    return Outline()
        .moveTo({ x, y + s })
        .cubicTo({ x - s * 0.2, y + s * 0.7 }, { x - s, y + s * 0.3 }, { x - s, y - s * 0.3 })
        .cubicTo({ x - s, y - s * 0.9 }, { x - s * 0.2, y - s }, { x, y - s * 0.45 })
        .cubicTo({ x + s * 0.2, y - s }, { x + s, y - s * 0.9 }, { x + s, y - s * 0.3 })
        .cubicTo({ x + s, y + s * 0.3 }, { x + s * 0.2, y + s * 0.7 }, { x, y + s })
        .close();
}

Drawing sun(double turn)
{
    Drawing drawing;
    Shape rays { {}, qRgb(255, 170, 20) };
    for (int index = 0; index < 8; ++index) {
        const double angle = turn + index * std::numbers::pi / 4;
        const QPointF tip(150 + 140 * std::cos(angle), 150 + 140 * std::sin(angle));
        const QPointF left(150 + 80 * std::cos(angle - 0.2), 150 + 80 * std::sin(angle - 0.2));
        const QPointF right(150 + 80 * std::cos(angle + 0.2), 150 + 80 * std::sin(angle + 0.2));
        rays.outlines.push_back(polygon({ left, tip, right }));
    }
    drawing.push_back(rays);
    drawing.push_back({ { ellipse({ 150, 150 }, 85, 85) }, qRgb(255, 215, 40) });
    return drawing;
}

Drawing cloud(double drift)
{
    return { { { ellipse({ 95 + drift, 170 }, 65, 50), ellipse({ 160 + drift, 130 }, 75, 70),
                   ellipse({ 220 + drift, 175 }, 60, 45), polygon({ { 95 + drift, 175 }, { 220 + drift, 175 },
                                                             { 220 + drift, 220 }, { 95 + drift, 220 } }) },
        qRgb(196, 212, 232) } };
}

Drawing tree(double sway)
{
    const QTransform lean = QTransform().translate(150, 260).shear(sway, 0).translate(-150, -260);
    Drawing drawing;
    drawing.push_back({ { polygon({ { 135, 210 }, { 165, 210 }, { 165, 280 }, { 135, 280 } }) }, qRgb(120, 80, 40) });
    Shape crown { {}, qRgb(40, 150, 70) };
    for (int tier = 0; tier < 3; ++tier) {
        const double top = 20 + tier * 55;
        const double half = 60 + tier * 25;
        crown.outlines.push_back(polygon({ { 150, top }, { 150 + half, top + 110 }, { 150 - half, top + 110 } })
                                     .transformed(lean));
    }
    drawing.push_back(crown);
    return drawing;
}

Drawing balloon(QRgb color)
{
    return { { { polygon({ { 148, 205 }, { 152, 205 }, { 156, 290 }, { 152, 290 } }) }, qRgb(90, 90, 90) },
        { { ellipse({ 150, 120 }, 70, 85), polygon({ { 140, 215 }, { 160, 215 }, { 150, 200 } }) }, color } };
}

QByteArray drawingOf(const Drawing& drawing)
{
    std::vector<QByteArray> shapes;
    for (const Shape& shape : drawing) {
        std::vector<QByteArray> paths;
        for (const Outline& outline : shape.outlines) {
            paths.push_back(outline.record());
        }
        shapes.push_back(shapeRecord(paths, static_cast<std::int32_t>(shape.color & 0xFFFFFF)));
    }
    return drawingRecord(shapes);
}

QByteArray sequenceOf(std::uint16_t framesPerSecond, const std::vector<Drawing>& frames)
{
    std::vector<QByteArray> drawings;
    for (const Drawing& frame : frames) {
        drawings.push_back(drawingOf(frame));
    }
    return drawingSequenceRecord(framesPerSecond, drawings);
}

// Two balloons rising side by side: one clip, defined once and referenced by the second layer.
QByteArray balloonsComposition()
{
    const QUuid clip = QUuid::fromString(QStringLiteral("{6a1f3c52-9d0e-4b8a-a7c1-52e0d4f3b901}"));
    const QByteArray sequence = sequenceOf(2, { balloon(qRgb(220, 40, 60)) });
    const auto rising = [](QPointF from, float delay) {
        LayerSpec layer;
        layer.start = delay;
        layer.duration = 4;
        layer.keyframes = { KeyframeSpec { .time = 0, .anchor = from },
            KeyframeSpec { .time = 1, .anchor = from - QPointF(0, 160) } };
        return layer;
    };
    LayerSpec first = rising({ 110, 260 }, 0);
    first.content = clipContent(canvasClipRecord(clip, sequence));
    LayerSpec second = rising({ 250, 300 }, 0.5F);
    second.layerIndex = 1;
    second.content = clipContent(canvasClipReference(clip));
    return compositionRecord({ layerRecord(first), layerRecord(second) }, QRectF(0, 0, 360, 420));
}

QImage thumbnailOf(const Drawing& drawing)
{
    constexpr int side = 184;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QRectF bounds;
    for (const Shape& shape : drawing) {
        for (const Outline& outline : shape.outlines) {
            bounds |= outline.painterPath().boundingRect();
        }
    }
    const double scale = (side - 16) / std::max(bounds.width(), bounds.height());
    painter.translate(side / 2.0, side / 2.0);
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    for (const Shape& shape : drawing) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (const Outline& outline : shape.outlines) {
            path.addPath(outline.painterPath());
        }
        painter.fillPath(path, QColor(shape.color));
    }
    return image;
}

struct StarterProp {
    QString name;
    QStringList tags;
    QByteArray payload;
    // What the thumbnail shows: the prop's first drawing.
    Drawing picture;
};

std::vector<StarterProp> starterProps()
{
    const Drawing bigStar { { { star({ 150, 150 }, 140, 60, 0) }, qRgb(255, 200, 30) } };
    const Drawing smallStar { { { star({ 150, 150 }, 115, 50, 0.2) }, qRgb(255, 225, 90) } };
    const Drawing bigHeart { { { heart({ 150, 150 }, 260) }, qRgb(225, 35, 70) } };
    const Drawing smallHeart { { { heart({ 150, 150 }, 220) }, qRgb(240, 70, 100) } };
    return {
        { QStringLiteral("star"), { QStringLiteral("star"), QStringLiteral("sky"), QStringLiteral("shapes") },
            sequenceOf(4, { bigStar, smallStar }), bigStar },
        { QStringLiteral("heart"), { QStringLiteral("heart"), QStringLiteral("love"), QStringLiteral("shapes") },
            sequenceOf(3, { bigHeart, smallHeart }), bigHeart },
        { QStringLiteral("sun"), { QStringLiteral("sun"), QStringLiteral("sky"), QStringLiteral("weather") },
            sequenceOf(4, { sun(0), sun(std::numbers::pi / 8) }), sun(0) },
        { QStringLiteral("cloud"), { QStringLiteral("cloud"), QStringLiteral("sky"), QStringLiteral("weather") },
            sequenceOf(2, { cloud(0), cloud(8) }), cloud(0) },
        { QStringLiteral("tree"), { QStringLiteral("tree"), QStringLiteral("nature") },
            sequenceOf(2, { tree(0), tree(0.06) }), tree(0) },
        { QStringLiteral("balloons"), { QStringLiteral("balloon"), QStringLiteral("party"), QStringLiteral("sky") },
            balloonsComposition(), balloon(qRgb(220, 40, 60)) },
    };
}

void writeStore(const QString& folder)
{
    if (!QDir(folder).removeRecursively() || !QDir().mkpath(folder)) {
        throw std::runtime_error("the store folder cannot be made afresh");
    }
    platform::cloud::FolderDatabase store(folder);
    QTemporaryDir scratch;
    const QUuid legacyNamespace = QUuid::fromString(QStringLiteral("{0f3d6a2e-5c71-4e1b-9a08-7b2d4c6e8f10}"));
    std::map<QString, QStringList> tags;
    const QDateTime firstDate = QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC);
    int order = 0;
    for (const StarterProp& prop : starterProps()) {
        const QString propId = QStringLiteral("starter-") + prop.name;
        const QString thumbnailFile = QDir(QDir(scratch.path()).filePath(prop.name)).filePath(QStringLiteral("thumbnail.png"));
        if (!QDir().mkpath(QFileInfo(thumbnailFile).path()) || !thumbnailOf(prop.picture).save(thumbnailFile, "PNG")) {
            throw std::runtime_error("a thumbnail cannot be written");
        }
        Record thumbnail(QStringLiteral("Thumbnail"), RecordID { propId });
        thumbnail.set(QStringLiteral("sortDate"), firstDate.addDays(order++));
        thumbnail.set(QStringLiteral("data_ckAsset"), Asset { thumbnailFile });
        store.saveRecord(thumbnail);

        Record payload(QStringLiteral("LegacyData"), RecordID { propId + QStringLiteral("-data") });
        payload.set(QStringLiteral("propId"), Reference { RecordID { propId }, Reference::Action::deleteSelf });
        payload.set(QStringLiteral("legacyId"), QUuid::createUuidV5(legacyNamespace, propId).toString(QUuid::WithoutBraces));
        payload.set(QStringLiteral("data"), prop.payload);
        store.saveRecord(payload);

        for (const QString& tag : prop.tags) {
            tags[tag].push_back(propId);
        }
    }
    for (const auto& [tag, props] : tags) {
        Record record(QStringLiteral("Tag"), RecordID { QLatin1Char('/') + tag + QLatin1Char('/') });
        record.set(QStringLiteral("props"), props);
        store.saveRecord(record);
    }
}

void writeResourceList(const QString& folder, const QString& qrc)
{
    QStringList files;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        files.push_back(QDir(folder).relativeFilePath(entries.next()));
    }
    files.sort();
    QByteArray text = "<RCC>\n  <qresource prefix=\"/Libraries_PropLibraryView/PropLibrary\">\n";
    for (const QString& file : files) {
        const QString escaped = file.toHtmlEscaped();
        text += QStringLiteral("    <file alias=\"%1\">%2</file>\n").arg(escaped, QDir(folder).filePath(file).toHtmlEscaped()).toUtf8();
    }
    text += "  </qresource>\n</RCC>\n";
    QSaveFile out(qrc);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        throw std::runtime_error("the resource list cannot be written");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: plumo3_prop_starter_set <store folder> <out.qrc>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        writeStore(folder);
        writeResourceList(folder, QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "plumo3_prop_starter_set: %s\n", error.what());
        return 1;
    }
    return 0;
}
