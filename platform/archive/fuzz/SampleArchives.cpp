#include "SampleArchives.hpp"

#include <platform/archive/ClassNames.hpp>

#include <QColor>
#include <QTransform>
#include <QUrl>
#include <QUuid>

namespace platform::archive::samples {

SampleNode::SampleNode(QString title, std::vector<std::shared_ptr<const SampleNode>> children, QPointF anchor,
    QRectF frame, std::int64_t count, bool flag)
    : title(std::move(title))
    , children(std::move(children))
    , anchor(anchor)
    , frame(frame)
    , count(count)
    , flag(flag)
{
}

void SampleNode::encode(KeyedEncoder& encoder) const
{
    encoder.encodeObject(u"title", ArchiveObject::string(title));
    ObjectArray nodes;
    for (const auto& child : children) {
        nodes.push_back(ArchiveObject::codable(child));
    }
    encoder.encodeObject(u"children", ArchiveObject::array(std::move(nodes)));
    encoder.encodePoint(u"anchor", anchor);
    encoder.encodeRect(u"frame", frame);
    encoder.encodeInt(u"count", count);
    encoder.encodeBool(u"flag", flag);
    encoder.encodeBytes(u"$raw", QByteArray("\x01\x02", 2));
}

std::shared_ptr<const SampleNode> SampleNode::decode(KeyedDecoder& decoder)
{
    auto title = decoder.decodeString(u"title");
    auto children = decoder.decodeArrayOfObjectsOfClass<SampleNode>(u"children");
    if (!title || !children) {
        return nullptr;
    }
    return std::make_shared<SampleNode>(*title, std::move(*children), decoder.decodePoint(u"anchor"),
        decoder.decodeRect(u"frame"), decoder.decodeInt(u"count"), decoder.decodeBool(u"flag"));
}

const ClassRegistry& sampleRegistry()
{
    static const ClassRegistry& registry = []() -> const ClassRegistry& {
        static ClassRegistry instance;
        instance.registerClass<SampleNode>();
        instance.registerAlias(SampleNode::oldClassName, SampleNode::className);
        return instance;
    }();
    return registry;
}

ClassSet everyClass()
{
    namespace n = class_names;
    return { n::array, n::dictionary, n::set, n::string, n::number, n::data, n::date, n::uuid, n::url, n::value,
        n::color, SampleNode::className };
}

UnarchiveOptions sampleOptions()
{
    UnarchiveOptions options;
    options.registry = &sampleRegistry();
    return options;
}

ArchiveObject everyKindSample()
{
    const auto entry = [](const char* key, ArchiveObject value) {
        return std::make_pair(ArchiveObject::string(QString::fromLatin1(key)), std::move(value));
    };
    ObjectDictionary dictionary;
    dictionary.entries = {
        entry("bool", ArchiveObject::boolean(true)),
        entry("integer", ArchiveObject::integer(-42)),
        entry("real", ArchiveObject::real(0.1)),
        entry("string", ArchiveObject::string(QStringLiteral("grün ✓"))),
        entry("data", ArchiveObject::data(QByteArray("\x00\xff\x10", 3))),
        entry("date", ArchiveObject::date(Date { 123456.25 })),
        entry("uuid", ArchiveObject::uuid(QUuid(QStringLiteral("{6f1d3c1e-8a44-4c2b-9a51-0c7e2b5f3d10}")))),
        entry("url", ArchiveObject::url(QUrl(QStringLiteral("file:///tmp/a%20b.png")))),
        entry("point", ArchiveObject::boxed(QPointF(1.5, -2))),
        entry("size", ArchiveObject::boxed(QSizeF(640, 480))),
        entry("rect", ArchiveObject::boxed(QRectF(0.25, 0.5, 100, 200))),
        entry("insets", ArchiveObject::boxed(geometry::EdgeInsets { 0.1, 0.2, 0.9, 0.8 })),
        entry("offset", ArchiveObject::boxed(geometry::Offset { 3, -4 })),
        entry("transform", ArchiveObject::boxed(QTransform(1, 0.5, -0.5, 1, 10, 20))),
        entry("color", ArchiveObject::color(QColor::fromRgbF(1, 0.5f, 0, 0.25f))),
        entry(
            "array", ArchiveObject::array({ ArchiveObject::integer(1), ArchiveObject::string(QStringLiteral("two")) })),
        entry("set", ArchiveObject::set({ ArchiveObject::integer(7) })),
        entry("nested", ArchiveObject::dictionary(ObjectDictionary { { entry("empty", ArchiveObject::array({})) } })),
    };
    return ArchiveObject::dictionary(std::move(dictionary));
}

ArchiveObject sampleNodeTree()
{
    const auto leaf = std::make_shared<SampleNode>(QStringLiteral("leaf"),
        std::vector<std::shared_ptr<const SampleNode>> {}, QPointF(1, 2), QRectF(0, 0, 3, 4), 1, false);
    const auto root = std::make_shared<SampleNode>(QStringLiteral("root"),
        std::vector<std::shared_ptr<const SampleNode>> { leaf, leaf }, QPointF(-1, 0.5), QRectF(1, 1, 2, 2), 2, true);
    return ArchiveObject::codable(root);
}

std::vector<std::pair<std::string, QByteArray>> sampleArchives()
{
    std::vector<std::pair<std::string, QByteArray>> archives;
    const std::vector<std::pair<std::string, ArchiveObject>> roots {
        { "every-kind", everyKindSample() },
        { "node-tree", sampleNodeTree() },
        { "string", ArchiveObject::string(QStringLiteral("hello")) },
        { "nil", ArchiveObject() },
        { "color", ArchiveObject::color(QColor::fromRgbF(0, 0, 1, 1)) },
    };
    for (const auto& [name, root] : roots) {
        archives.emplace_back(name + ".bplist", archivedData(root, PropertyListFormat::binary));
        archives.emplace_back(name + ".xml", archivedData(root, PropertyListFormat::xml));
    }
    return archives;
}

} // namespace platform::archive::samples
