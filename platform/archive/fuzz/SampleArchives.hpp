#pragma once

#include <platform/archive/ArchiveObject.hpp>
#include <platform/archive/ClassRegistry.hpp>
#include <platform/archive/ClassSet.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Archives of every kind the archive layer writes, for the tests and as the fuzzer's seed corpus.
namespace platform::archive::samples {

// A small archived class of our own that nests: a title, child nodes, and scalar entries of each kind.
class SampleNode : public Codable {
public:
    static constexpr std::string_view className = "com_plumo3_SampleNode";
    static constexpr std::string_view oldClassName = "plumo3.SampleNode";

    SampleNode(QString title, std::vector<std::shared_ptr<const SampleNode>> children, QPointF anchor, QRectF frame,
        std::int64_t count, bool flag);

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    void encode(KeyedEncoder& encoder) const override;
    static std::shared_ptr<const SampleNode> decode(KeyedDecoder& decoder);

    QString title;
    std::vector<std::shared_ptr<const SampleNode>> children;
    QPointF anchor;
    QRectF frame;
    std::int64_t count = 0;
    bool flag = false;
};

// A registry that knows SampleNode under its name and under its old name.
const ClassRegistry& sampleRegistry();

// Every common class plus SampleNode.
ClassSet everyClass();

UnarchiveOptions sampleOptions();

// A dictionary holding one object of every common kind.
ArchiveObject everyKindSample();

// A tree of two levels of SampleNode objects, one child shared twice.
ArchiveObject sampleNodeTree();

// Named archives: each sample in binary and XML form, and a few small ones.
std::vector<std::pair<std::string, QByteArray>> sampleArchives();

} // namespace platform::archive::samples
