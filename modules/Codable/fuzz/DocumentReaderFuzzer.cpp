// Feeds arbitrary bytes to the document reader as each of the three root documents. Rejections are expected;
// crashes, hangs, leaks and exceptions other than the reader's own are not. What reads must write, read back and
// write again to the same text: a document that reads but will not write is a finding.
#include <Codable/CloudKitElementDocumentError.hpp>
#include <Codable/CodableError.hpp>
#include <Codable/JsonCodingError.hpp>
#include <Codable/JsonDecoder.hpp>
#include <Codable/JsonEncoder.hpp>

#include <platform/testing/FuzzRoundTrip.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// Layers read here need no worker.
class NoWorkers : public codable::ElementKindDispatch {
public:
    std::shared_ptr<model::Worker> makeWorker(const model::ComposableElementWrapper&) const override { return nullptr; }
    void setPersonSegmentationEnabled(model::Worker&, bool) const override { }
};

template <typename Document> void readAndRewrite(const QByteArray& bytes)
{
    static const NoWorkers dispatch;
    static const codable::JsonDecoder decoder(dispatch);
    static const codable::JsonEncoder encoder = [] {
        codable::JsonEncoder withDrawings;
        withDrawings.userInfo.emplace(codable::encodeDrawingDataKey, true);
        return withDrawings;
    }();
    std::optional<Document> read;
    try {
        read.emplace(decoder.decode<Document>(bytes));
    } catch (const codable::JsonCodingException&) {
        return;
    } catch (const codable::CodableException&) {
        return;
    } catch (const codable::CloudKitElementDocumentException&) {
        return;
    }
    platform::testing::requireRoundTrip(
        *read, [](const Document& document) { return encoder.encode(document); },
        [](const QByteArray& written) { return decoder.decode<Document>(written); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    readAndRewrite<model::CloudKitElementDocument>(bytes);
    readAndRewrite<model::CompositionDocument>(bytes);
    readAndRewrite<model::DrawingSequenceDocument>(bytes);
    return 0;
}
