#include <Model/GradientColor.hpp>

#include <Model/ColorEquality.hpp>

#include <Common/ColorConversions.hpp>

#include <platform/geometry/ValueHash.hpp>

#include <algorithm>
#include <cmath>

namespace model {

namespace archive = platform::archive;

namespace {

// A number that a 32-bit float holds exactly (NaN included), as the location of a stop; not a Boolean.
std::optional<float> exactFloat(const archive::ArchiveObject& object)
{
    const auto* number = object.get<archive::Number>();
    if (number == nullptr || std::holds_alternative<bool>(number->value)) {
        return std::nullopt;
    }
    const double value = number->toDouble();
    const auto narrowed = static_cast<float>(value);
    if (std::isnan(value) || static_cast<double>(narrowed) == value) {
        return narrowed;
    }
    return std::nullopt;
}

// A dictionary all of whose keys are strings.
const archive::ObjectDictionary* stringKeyedDictionary(const archive::ArchiveObject& object)
{
    const auto* dictionary = object.asDictionary();
    if (dictionary == nullptr) {
        return nullptr;
    }
    for (const auto& entry : dictionary->entries) {
        if (entry.first.asString() == nullptr) {
            return nullptr;
        }
    }
    return dictionary;
}

std::optional<GradientColorNode> nodeFromDictionary(const archive::ObjectDictionary& dictionary)
{
    const archive::ArchiveObject* color = dictionary.find(u"c");
    const archive::ArchiveObject* location = dictionary.find(u"l");
    if (color == nullptr || location == nullptr || color->asColor() == nullptr) {
        return std::nullopt;
    }
    const std::optional<float> value = exactFloat(*location);
    if (!value) {
        return std::nullopt;
    }
    return GradientColorNode { color->asColor()->toQColor(), *value };
}

common::RGBA interpolated(const common::RGBA& lower, const common::RGBA& upper, float fraction)
{
    const auto mix = [fraction](double a, double b) { return a + (b - a) * fraction; };
    return { mix(lower.red, upper.red), mix(lower.green, upper.green), mix(lower.blue, upper.blue),
        mix(lower.alpha, upper.alpha) };
}

} // namespace

bool operator==(const GradientColorNode& a, const GradientColorNode& b)
{
    return colorsEqual(a.color, b.color) && a.location == b.location;
}

void GradientColorNode::hash(platform::hashing::Hasher& hasher) const
{
    hashColor(hasher, color);
    hasher.combine(location);
}

bool operator==(const GradientColor& a, const GradientColor& b)
{
    return a.nodes == b.nodes && a.point0.x() == b.point0.x() && a.point0.y() == b.point0.y()
        && a.point1.x() == b.point1.x() && a.point1.y() == b.point1.y();
}

void GradientColor::hash(platform::hashing::Hasher& hasher) const
{
    hasher.combine(nodes);
    platform::geometry::hashValue(hasher, point0);
    platform::geometry::hashValue(hasher, point1);
}

common::RGBA GradientColor::color(const QPointF& point) const
{
    const double dx = point1.x() - point0.x();
    const double dy = point1.y() - point0.y();
    float position = 0;
    if (dx != 0 || dy != 0) {
        position
            = static_cast<float>(((point.x() - point0.x()) * dx + (point.y() - point0.y()) * dy) / (dx * dx + dy * dy));
        position = position <= 0 ? 0.0f : std::min(position, 1.0f);
    }
    if (nodes.empty()) {
        return {};
    }
    if (position <= nodes.front().location) {
        return common::rgba(nodes.front().color);
    }
    // The first later stop at or beyond the position; the stop before it lies below the position, so the span
    // is never empty.
    for (std::size_t index = 1; index < nodes.size(); ++index) {
        const GradientColorNode& upper = nodes[index];
        if (upper.location >= position) {
            const GradientColorNode& lower = nodes[index - 1];
            const float fraction = (position - lower.location) / (upper.location - lower.location);
            return interpolated(common::rgba(lower.color), common::rgba(upper.color), fraction);
        }
    }
    return common::rgba(nodes.back().color);
}

std::optional<QLinearGradient> GradientColor::cgGradient() const
{
    if (nodes.empty()) {
        return std::nullopt;
    }
    QGradientStops stops;
    stops.reserve(static_cast<qsizetype>(nodes.size()));
    for (const GradientColorNode& node : nodes) {
        if (!(node.location >= 0 && node.location <= 1)) {
            return std::nullopt;
        }
        stops.append({ node.location, node.color });
    }
    QLinearGradient gradient(point0, point1);
    gradient.setStops(stops);
    return gradient;
}

archive::ObjectDictionary GradientColor::dictionaryRepresentation() const
{
    using archive::ArchiveObject;
    archive::ObjectArray nodeDictionaries;
    nodeDictionaries.reserve(nodes.size());
    for (const GradientColorNode& node : nodes) {
        archive::ObjectDictionary entry;
        entry.entries.emplace_back(ArchiveObject::string(QStringLiteral("c")), ArchiveObject::color(node.color));
        entry.entries.emplace_back(ArchiveObject::string(QStringLiteral("l")), ArchiveObject::real(node.location));
        nodeDictionaries.push_back(ArchiveObject::dictionary(std::move(entry)));
    }
    archive::ObjectDictionary dictionary;
    dictionary.entries.emplace_back(
        ArchiveObject::string(QStringLiteral("n")), ArchiveObject::array(std::move(nodeDictionaries)));
    dictionary.entries.emplace_back(ArchiveObject::string(QStringLiteral("p0")), ArchiveObject::boxed(point0));
    dictionary.entries.emplace_back(ArchiveObject::string(QStringLiteral("p1")), ArchiveObject::boxed(point1));
    return dictionary;
}

std::optional<GradientColor> GradientColor::fromDictionary(const archive::ObjectDictionary& dictionary)
{
    for (const auto& entry : dictionary.entries) {
        if (entry.first.asString() == nullptr) {
            return std::nullopt;
        }
    }
    const archive::ArchiveObject* nodeList = dictionary.find(u"n");
    const archive::ObjectArray* nodeObjects = nodeList ? nodeList->asArray() : nullptr;
    if (nodeObjects == nullptr) {
        return std::nullopt;
    }
    std::vector<const archive::ObjectDictionary*> nodeDictionaries;
    nodeDictionaries.reserve(nodeObjects->size());
    for (const auto& object : *nodeObjects) {
        const archive::ObjectDictionary* nodeDictionary = stringKeyedDictionary(object);
        if (nodeDictionary == nullptr) {
            return std::nullopt;
        }
        nodeDictionaries.push_back(nodeDictionary);
    }
    const archive::ArchiveObject* start = dictionary.find(u"p0");
    const QPointF* point0 = start ? start->asBoxed<QPointF>() : nullptr;
    const archive::ArchiveObject* end = dictionary.find(u"p1");
    const QPointF* point1 = end ? end->asBoxed<QPointF>() : nullptr;
    if (point0 == nullptr || point1 == nullptr) {
        return std::nullopt;
    }
    GradientColor gradient { {}, *point0, *point1 };
    gradient.nodes.reserve(nodeDictionaries.size());
    for (const archive::ObjectDictionary* nodeDictionary : nodeDictionaries) {
        std::optional<GradientColorNode> node = nodeFromDictionary(*nodeDictionary);
        // One unreadable stop makes the whole gradient unreadable.
        if (!node) {
            return std::nullopt;
        }
        gradient.nodes.push_back(std::move(*node));
    }
    return gradient;
}

} // namespace model
