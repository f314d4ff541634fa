#include "JsonCoding.hpp"

namespace codable {

namespace {

const QString cameraElementKey = QStringLiteral("cameraElement");
const QString compositionKey = QStringLiteral("composition");
const QString drawingSequenceKey = QStringLiteral("drawingSequence");
const QString imageElementKey = QStringLiteral("imageElement");
const QString pdfElementKey = QStringLiteral("pdfElement");
const QString textElementKey = QStringLiteral("textElement");
const QString videoElementKey = QStringLiteral("videoElement");

template <typename Element>
std::optional<model::ComposableElementWrapper> readCase(const JsonObjectReader& reader, const QString& key)
{
    std::optional<Element> element = reader.optionalObject(key, readAs<Element>());
    return element ? std::optional<model::ComposableElementWrapper>(std::move(*element)) : std::nullopt;
}

} // namespace

template <>
QJsonObject JsonCoding<model::ComposableElementWrapper>::write(
    const model::ComposableElementWrapper& wrapper, const EncodingContext& context)
{
    return wrapper.visit([&]<typename Element>(const Element& element) -> QJsonObject {
        const QJsonObject json = JsonCoding<Element>::write(element, context);
        if constexpr (std::is_same_v<Element, model::CameraElement>) {
            return { { cameraElementKey, json } };
        } else if constexpr (std::is_same_v<Element, model::Composition>) {
            return { { compositionKey, json } };
        } else if constexpr (std::is_same_v<Element, model::DrawingSequence>) {
            return { { drawingSequenceKey, json } };
        } else if constexpr (std::is_same_v<Element, model::ImageElement>) {
            return { { imageElementKey, json } };
        } else if constexpr (std::is_same_v<Element, model::PDFElement>) {
            return { { pdfElementKey, json } };
        } else if constexpr (std::is_same_v<Element, model::TextElement>) {
            return { { textElementKey, json } };
        } else {
            static_assert(std::is_same_v<Element, model::VideoElement>);
            return { { videoElementKey, json } };
        }
    });
}

template <>
model::ComposableElementWrapper JsonCoding<model::ComposableElementWrapper>::read(const JsonObjectReader& reader)
{
    // Tried in the order of the cases; the first key that holds an element decides and later keys are not read.
    using Trial = std::optional<model::ComposableElementWrapper> (*)(const JsonObjectReader&, const QString&);
    const std::pair<const QString*, Trial> trials[] = {
        { &cameraElementKey, readCase<model::CameraElement> },
        { &compositionKey, readCase<model::Composition> },
        { &drawingSequenceKey, readCase<model::DrawingSequence> },
        { &imageElementKey, readCase<model::ImageElement> },
        { &pdfElementKey, readCase<model::PDFElement> },
        { &textElementKey, readCase<model::TextElement> },
        { &videoElementKey, readCase<model::VideoElement> },
    };
    for (const auto& [key, trial] : trials) {
        if (std::optional<model::ComposableElementWrapper> element = trial(reader, *key)) {
            return std::move(*element);
        }
    }
    reader.context().fail(CodableError::composableElementWrapperDecoderFailed);
}

} // namespace codable
