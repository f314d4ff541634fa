#pragma once

#include <platform/archive/ArchiveObject.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/geometry/Path.hpp>

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Writes archives of the drawing product's classes for tests, benchmarks and fuzz seeds: the model itself can only
// be read. Each object is a class name and its entries, which a test may drop or replace.
namespace fennic_model::testing {

namespace archive = platform::archive;

using Value = std::function<void(archive::KeyedEncoder&, QStringView)>;

Value objectValue(archive::ArchiveObject object);
Value intValue(std::int64_t value);
Value floatValue(float value);
Value boolValue(bool value);
Value pointValue(QPointF point);
Value rectValue(QRectF rect);
Value stringValue(QString text);
Value colorValue(QColor color);
Value dataValue(QByteArray bytes);

struct Fixture {
    std::string className;
    std::map<QString, Value> entries;

    Fixture& with(const QString& key, Value value);
    Fixture& without(const QString& key);
    [[nodiscard]] archive::ArchiveObject object() const;
};

// The keyed archive of a root array.
[[nodiscard]] QByteArray documentArchive(const std::vector<Fixture>& roots);
[[nodiscard]] archive::ArchiveObject array(const std::vector<Fixture>& elements);

// Packed path records: per record its type and the floats after it.
struct PathRecord {
    std::int32_t type;
    std::vector<float> floats;
};
[[nodiscard]] QByteArray pathRecords(const std::vector<PathRecord>& records);

[[nodiscard]] Fixture keyframe(double tick);
// Keyframes at the ticks given.
[[nodiscard]] Fixture renderingModel(const std::vector<double>& ticks);
[[nodiscard]] Fixture composedClip(const QString& placedGuid, std::int64_t startTick, std::int64_t layerIndex,
    const std::vector<double>& keyframeTicks = { 0, 30 });
[[nodiscard]] Fixture composition(const QString& guid, const std::vector<Fixture>& composedClips);
[[nodiscard]] Fixture drawingSequence(const QString& guid, const std::vector<Fixture>& drawings, std::int64_t framesPerSecond);
[[nodiscard]] Fixture imageClip(const QString& guid);
[[nodiscard]] Fixture textClip(const QString& guid);
[[nodiscard]] Fixture drawing(const QString& guid, const std::vector<Fixture>& layers);
[[nodiscard]] Fixture drawingLayer(const std::vector<Fixture>& shapes);
// A shape with a fill (none when the fixture's class name is empty) and its paths.
[[nodiscard]] Fixture shape(const std::vector<Fixture>& paths, const Fixture& fill);
[[nodiscard]] Fixture path(const platform::geometry::Path& path, bool closed);
[[nodiscard]] Fixture solidColor(QColor color);
[[nodiscard]] Fixture gradientColor(const std::vector<std::pair<QColor, float>>& nodes, std::int64_t type, QPointF point0,
    QPointF point1);
[[nodiscard]] Fixture noFill();

// Closed rectangles: counter-clockwise (positive signed area) or clockwise.
[[nodiscard]] platform::geometry::Path square(double x, double y, double size, bool counterClockwise);

} // namespace fennic_model::testing
