#include "MotionTestSupport.hpp"

#include <RenderingModel/BezierPathObject.hpp>
#include <RenderingModel/KeyframeRenderingModel.hpp>
#include <RenderingModel/MotionDictionaryErrors.hpp>
#include <RenderingModel/MotionVersion.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <gtest/gtest.h>

#include <QtEndian>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>

namespace rendering_model {
namespace {

namespace archive = platform::archive;
using archive::ArchiveObject;
using archive::ObjectDictionary;
using platform::geometry::Path;
using test::linePath;

Path everyElementKind()
{
    Path path;
    path.moveTo({ 1.25, -2.5 });
    path.lineTo({ 3.1, 4.000000001 });
    path.quadTo({ 5, 6 }, { 7, 8 });
    path.cubicTo({ 9, 10 }, { 11, 12 }, { 13, 14 });
    path.close();
    path.moveTo({ -1e9, 1e-9 });
    path.lineTo({ 0, 0 });
    return path;
}

KeyframeRenderingModel keyframeModel()
{
    return KeyframeRenderingModel({
        Keyframe::make(
            0, { 1, 2 }, 0.5f, { 1, 1.5 }, 0.25f, everyElementKind(), KeyframeRotationStyle::clockwise, 2, 1.5f),
        Keyframe::make(
            30, { 3, 4 }, -1.0f, { 2, 2 }, 1.0f, linePath({}, { 10, 0 }), KeyframeRotationStyle::alongPath, 0, 0.5f),
        Keyframe::make(
            60, { 5, 6 }, 2.0f, { 1, 1 }, 0.0f, std::nullopt, KeyframeRotationStyle::counterclockwise, -1, 0.0f),
    });
}

SegmentedRenderingModel segmentedModel()
{
    return SegmentedRenderingModel({ 12, -3 }, true,
        { SegmentedRenderingModelNode::make(0, { 0, 0 }, 0.123456789012345, { 1, 2 }, 0.5f, everyElementKind()),
            SegmentedRenderingModelNode::make(120, { 13, 14 }, -3.5, { 0.5, 0.25 }, 1.0f) });
}

std::set<QString> keysOf(const ObjectDictionary& dictionary)
{
    std::set<QString> keys;
    for (const auto& [key, value] : dictionary.entries) {
        keys.insert(*key.asString());
    }
    return keys;
}

ObjectDictionary without(ObjectDictionary dictionary, const std::set<QString>& keys)
{
    std::erase_if(dictionary.entries, [&](const auto& entry) { return keys.contains(*entry.first.asString()); });
    return dictionary;
}

ObjectDictionary replacing(ObjectDictionary dictionary, const QString& key, ArchiveObject value)
{
    dictionary = without(std::move(dictionary), { key });
    dictionary.entries.emplace_back(ArchiveObject::string(key), std::move(value));
    return dictionary;
}

ObjectDictionary throughArchive(const ObjectDictionary& dictionary)
{
    BezierPathObject::registerArchiveClass();
    const QByteArray data = archive::archivedData(ArchiveObject::dictionary(dictionary));
    const ArchiveObject root = archive::unarchivedObject(data, BezierPathObject::motionDictionaryClasses());
    const ObjectDictionary* read = root.asDictionary();
    return read ? *read : ObjectDictionary();
}

template <typename Error> std::optional<Error> errorOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const MotionDictionaryException<Error>& exception) {
        return exception.code();
    }
    return std::nullopt;
}

TEST(MotionDictionary, KeyframeModelRoundTrips)
{
    const KeyframeRenderingModel model = keyframeModel();
    const ObjectDictionary dictionary = model.dictionaryRepresentation();
    EXPECT_EQ(keysOf(dictionary), (std::set<QString> { "t", "k" }));
    EXPECT_EQ(*dictionary.find(u"t")->asString(), "keyframe");
    EXPECT_EQ(KeyframeRenderingModel::fromDictionary(dictionary), model);
    EXPECT_EQ(KeyframeRenderingModel::fromDictionary(throughArchive(dictionary)), model);

    const auto& keyframes = *dictionary.find(u"k")->asArray();
    ASSERT_EQ(keyframes.size(), 3u);
    EXPECT_EQ(
        keysOf(*keyframes[0].asDictionary()), (std::set<QString> { "t", "a", "r", "s", "o", "v", "x", "c", "p" }));
    EXPECT_EQ(keysOf(*keyframes[2].asDictionary()), (std::set<QString> { "t", "a", "r", "s", "o", "v", "x", "c" }));
    EXPECT_EQ(keyframes[0].asDictionary()->find(u"v")->get<archive::Number>()->toInt(), 1);
    EXPECT_EQ(KeyframeRenderingModel::fromDictionary(KeyframeRenderingModel().dictionaryRepresentation()),
        KeyframeRenderingModel());
}

TEST(MotionDictionary, SegmentedModelRoundTripsWithAFreshVersion)
{
    const SegmentedRenderingModel model = segmentedModel();
    const ObjectDictionary dictionary = model.dictionaryRepresentation();
    EXPECT_EQ(keysOf(dictionary), (std::set<QString> { "t", "d", "a", "m", "n" }));
    EXPECT_EQ(*dictionary.find(u"t")->asString(), "segmented");
    const SegmentedRenderingModel read = SegmentedRenderingModel::fromDictionary(dictionary);
    EXPECT_EQ(read, model);
    EXPECT_GT(read.versionStamp(), model.versionStamp());
    const SegmentedRenderingModel again = SegmentedRenderingModel::fromDictionary(dictionary);
    EXPECT_EQ(again, read);
    EXPECT_NE(again.versionStamp(), read.versionStamp());
    EXPECT_EQ(SegmentedRenderingModel::fromDictionary(throughArchive(dictionary)), model);

    const auto& nodes = *dictionary.find(u"n")->asArray();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(keysOf(*nodes[0].asDictionary()), (std::set<QString> { "t", "l", "r", "s", "o", "p" }));
    EXPECT_EQ(keysOf(*nodes[1].asDictionary()), (std::set<QString> { "t", "l", "r", "s", "o" }));
    const auto read1 = SegmentedRenderingModelNode::fromDictionary(*nodes[1].asDictionary());
    EXPECT_FALSE(read1->path());
}

TEST(MotionDictionary, SegmentedDurationComesFromTheLastNode)
{
    const ObjectDictionary dictionary
        = replacing(segmentedModel().dictionaryRepresentation(), "d", ArchiveObject::integer(999));
    EXPECT_EQ(SegmentedRenderingModel::fromDictionary(dictionary).duration(), 120);
}

// Removing the keys from one position of the reading order onwards fails with that position's error.
template <typename Error, typename Read>
void expectReadingOrder(const ObjectDictionary& valid, const std::vector<std::pair<QString, Error>>& order, Read read)
{
    for (std::size_t k = 0; k < order.size(); ++k) {
        std::set<QString> removed;
        for (std::size_t j = k; j < order.size(); ++j) {
            removed.insert(order[j].first);
        }
        SCOPED_TRACE(order[k].first.toStdString());
        EXPECT_EQ(errorOf<Error>([&] { read(without(valid, removed)); }), order[k].second);
        EXPECT_EQ(errorOf<Error>([&] { read(without(valid, { order[k].first })); }), order[k].second);
    }
}

TEST(MotionDictionary, KeyframeReaderErrors)
{
    using E = KeyframeDictionaryError;
    const ObjectDictionary valid = keyframeModel().keyframes()[0]->dictionaryRepresentation();
    const auto read = [](const ObjectDictionary& d) { (void)Keyframe::fromDictionary(d); };
    expectReadingOrder<E>(valid,
        { { "t", E::nilTick }, { "a", E::nilAnchor }, { "r", E::nilRotation }, { "s", E::nilScale },
            { "o", E::nilOpacity }, { "v", E::nilRotationStyle }, { "x", E::nilExtraRotations }, { "c", E::nilRate } },
        read);
    struct Case {
        const char* name;
        ObjectDictionary dictionary;
        std::optional<E> expected;
    } const cases[] = {
        { "empty", {}, E::nilTick },
        { "tick and anchor missing", without(valid, { "t", "a" }), E::nilTick },
        { "style 4", replacing(valid, "v", ArchiveObject::integer(4)), E::illegalRotationStyle },
        { "style -1", replacing(valid, "v", ArchiveObject::integer(-1)), E::illegalRotationStyle },
        { "style not a number", replacing(valid, "v", ArchiveObject::string("1")), E::nilRotationStyle },
        { "tick not whole", replacing(valid, "t", ArchiveObject::real(1.5)), E::nilTick },
        { "tick a Boolean", replacing(valid, "t", ArchiveObject::boolean(true)), E::nilTick },
        { "anchor a number", replacing(valid, "a", ArchiveObject::real(1)), E::nilAnchor },
        { "rotation too large for a float", replacing(valid, "r", ArchiveObject::real(1e300)), E::nilRotation },
        { "rotation given as a whole number", replacing(valid, "r", ArchiveObject::integer(2)), std::nullopt },
        { "path of another kind", replacing(valid, "p", ArchiveObject::string("path")), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf<E>([&] { read(c.dictionary); }), c.expected);
    }
    EXPECT_FALSE(Keyframe::fromDictionary(without(valid, { "p" }))->path());
    EXPECT_FALSE(Keyframe::fromDictionary(replacing(valid, "p", ArchiveObject::integer(1)))->path());
}

TEST(MotionDictionary, KeyframeModelReaderErrors)
{
    using E = KeyframeRenderingModelDictionaryError;
    const ObjectDictionary valid = keyframeModel().dictionaryRepresentation();
    const auto read = [](const ObjectDictionary& d) { (void)KeyframeRenderingModel::fromDictionary(d); };
    ObjectDictionary listWithNumber = valid;
    listWithNumber = replacing(valid, "k", ArchiveObject::array({ ArchiveObject::integer(1) }));
    struct Case {
        const char* name;
        ObjectDictionary dictionary;
        E expected;
    } const cases[] = {
        { "empty", {}, E::incorrectType },
        { "type missing", without(valid, { "t" }), E::incorrectType },
        { "type of the other model", replacing(valid, "t", ArchiveObject::string("segmented")), E::incorrectType },
        { "type not a string", replacing(valid, "t", ArchiveObject::integer(1)), E::incorrectType },
        { "keyframes missing", without(valid, { "k" }), E::nilKeyframes },
        { "keyframes not a list", replacing(valid, "k", ArchiveObject::string("k")), E::nilKeyframes },
        { "keyframes not dictionaries", listWithNumber, E::nilKeyframes },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf<E>([&] { read(c.dictionary); }), c.expected);
    }
    // A keyframe's own error comes through unchanged.
    archive::ObjectArray keyframes = *valid.find(u"k")->asArray();
    keyframes[1] = ArchiveObject::dictionary(without(*keyframes[1].asDictionary(), { "o" }));
    EXPECT_EQ(errorOf<KeyframeDictionaryError>([&] { read(replacing(valid, "k", ArchiveObject::array(keyframes))); }),
        KeyframeDictionaryError::nilOpacity);
}

TEST(MotionDictionary, SegmentedReaderErrors)
{
    using E = SegmentedRenderingModelDictionaryError;
    const ObjectDictionary valid = segmentedModel().dictionaryRepresentation();
    const auto read = [](const ObjectDictionary& d) { (void)SegmentedRenderingModel::fromDictionary(d); };
    expectReadingOrder<E>(valid,
        { { "t", E::incorrectType }, { "d", E::nilDuration }, { "a", E::nilAnchor }, { "m", E::nilMirrored },
            { "n", E::nilNodes } },
        read);
    struct Case {
        const char* name;
        ObjectDictionary dictionary;
        E expected;
    } const cases[] = {
        { "empty", {}, E::incorrectType },
        { "type of the other model", replacing(valid, "t", ArchiveObject::string("keyframe")), E::incorrectType },
        { "duration not whole", replacing(valid, "d", ArchiveObject::real(2.5)), E::nilDuration },
        { "mirrored a number", replacing(valid, "m", ArchiveObject::integer(1)), E::nilMirrored },
        { "nodes not a list", replacing(valid, "n", ArchiveObject::dictionary({})), E::nilNodes },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf<E>([&] { read(c.dictionary); }), c.expected);
    }

    using NodeError = SegmentedRenderingModelNodeDictionaryError;
    const ObjectDictionary validNode = *valid.find(u"n")->asArray()->front().asDictionary();
    expectReadingOrder<NodeError>(validNode,
        { { "t", NodeError::nilTick }, { "l", NodeError::nilLocation }, { "r", NodeError::nilRotation },
            { "s", NodeError::nilScale }, { "o", NodeError::nilOpacity } },
        [](const ObjectDictionary& d) { (void)SegmentedRenderingModelNode::fromDictionary(d); });

    // A node's own error comes through, and a failed read takes no version.
    archive::ObjectArray nodes = *valid.find(u"n")->asArray();
    nodes[1] = ArchiveObject::dictionary(without(*nodes[1].asDictionary(), { "l" }));
    const std::int64_t before = takeMotionVersion();
    EXPECT_EQ(
        errorOf<NodeError>([&] { read(replacing(valid, "n", ArchiveObject::array(nodes))); }), NodeError::nilLocation);
    EXPECT_EQ(takeMotionVersion(), before + 1);
    EXPECT_EQ(SegmentedRenderingModel::fromDictionary(replacing(valid, "n", ArchiveObject::array({}))).duration(), 0);
}

TEST(BezierPathObject, ElementDataKeepsEveryElement)
{
    const Path path = everyElementKind();
    EXPECT_EQ(BezierPathObject::pathFromElementData(BezierPathObject::elementData(path)), path);
    EXPECT_EQ(BezierPathObject::pathFromElementData({}), Path());
}

TEST(BezierPathObject, ReadsElementDataWith32BitPoints)
{
    QByteArray data;
    const auto word = [&](std::uint32_t value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        data.append(bytes, 4);
    };
    const auto coordinate = [&](float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        word(bits);
    };
    word(0), word(1), coordinate(1.5f), coordinate(-2);
    word(3), word(3);
    for (const float value : { 3.f, 4.f, 5.f, 6.f, 7.25f, 8.f }) {
        coordinate(value);
    }
    word(4), word(0);
    Path expected;
    expected.moveTo({ 1.5, -2 });
    expected.cubicTo({ 3, 4 }, { 5, 6 }, { 7.25, 8 });
    expected.close();
    EXPECT_EQ(BezierPathObject::pathFromElementData(data), expected);
}

TEST(BezierPathObject, DamagedElementDataIsRejected)
{
    const QByteArray valid = BezierPathObject::elementData(linePath({ 1, 1 }, { 2, 2 }));
    const auto withWord = [&](int offset, std::uint32_t word) {
        QByteArray data = valid;
        qToLittleEndian(word, data.data() + offset);
        return data;
    };
    const auto withCoordinate = [&](double value) {
        QByteArray data = valid;
        std::memcpy(data.data() + 8, &value, sizeof value);
        return data;
    };
    struct Case {
        const char* name;
        QByteArray data;
    } const cases[] = {
        { "cut short", valid.left(valid.size() - 3) },
        { "header only", valid.left(6) },
        { "unknown kind", withWord(0, 5) },
        { "count not matching the kind", withWord(4, 2) },
        { "huge count", withWord(4, 0xffffffffu) },
        { "not a finite point", withCoordinate(std::numeric_limits<double>::quiet_NaN()) },
        { "an absurdly distant point", withCoordinate(9.1e242) },
        { "trailing bytes", valid + QByteArray(3, '\0') },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(BezierPathObject::pathFromElementData(c.data));
    }
}

// An archived path object whose element data is damaged.
class DamagedPath final : public archive::Codable {
public:
    [[nodiscard]] std::string_view archiveClassName() const override { return BezierPathObject::className; }
    void encode(archive::KeyedEncoder& encoder) const override
    {
        encoder.encodeObject(u"UIBezierPathCGPathDataKey", ArchiveObject::data(QByteArray("\x07\0\0\0", 4)));
    }
};

TEST(MotionDictionary, UnreadableArchivedPathIsDropped)
{
    const ObjectDictionary valid = segmentedModel().dictionaryRepresentation();
    archive::ObjectArray nodes = *valid.find(u"n")->asArray();
    nodes[0] = ArchiveObject::dictionary(
        replacing(*nodes[0].asDictionary(), "p", ArchiveObject::codable(std::make_shared<DamagedPath>())));
    const ObjectDictionary archived = throughArchive(replacing(valid, "n", ArchiveObject::array(nodes)));
    const SegmentedRenderingModel read = SegmentedRenderingModel::fromDictionary(archived);
    ASSERT_EQ(read.nodes().size(), 2u);
    EXPECT_FALSE(read.nodes()[0]->path());
}

} // namespace
} // namespace rendering_model
