#pragma once

#include <Model/CameraElement.hpp>
#include <Model/ComposableElementType.hpp>
#include <Model/Composition.hpp>
#include <Model/DrawingSequence.hpp>
#include <Model/ImageElement.hpp>
#include <Model/PDFElement.hpp>
#include <Model/PersistentStoreId.hpp>
#include <Model/TextElement.hpp>
#include <Model/VideoElement.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QUuid>

#include <cstdint>
#include <memory>
#include <variant>

namespace model {

// The element a layer shows, one of seven kinds, held by value (a composition payload holds layers that hold
// wrappers again, to any depth).
class ComposableElementWrapper {
public:
    // Case positions, fed to the hash. This is not the order of ComposableElementType: elementType() maps the two.
    enum class Kind : std::int64_t {
        cameraElement = 0,
        composition = 1,
        drawingSequence = 2,
        imageElement = 3,
        pdfElement = 4,
        textElement = 5,
        videoElement = 6,
    };

    ComposableElementWrapper(CameraElement element);
    ComposableElementWrapper(Composition element);
    ComposableElementWrapper(DrawingSequence element);
    ComposableElementWrapper(ImageElement element);
    ComposableElementWrapper(PDFElement element);
    ComposableElementWrapper(TextElement element);
    ComposableElementWrapper(VideoElement element);

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(payload_.index()); }
    [[nodiscard]] ComposableElementType elementType() const;

    // The payload's id and store identifier (the very object the payload holds).
    [[nodiscard]] QUuid id() const;
    [[nodiscard]] const std::shared_ptr<PersistentStoreId>& persistentStoreId() const;

    [[nodiscard]] bool isCameraElement() const { return kind() == Kind::cameraElement; }
    [[nodiscard]] bool isComposition() const { return kind() == Kind::composition; }
    [[nodiscard]] bool isDrawingSequence() const { return kind() == Kind::drawingSequence; }
    [[nodiscard]] bool isImageElement() const { return kind() == Kind::imageElement; }
    [[nodiscard]] bool isPDFElement() const { return kind() == Kind::pdfElement; }
    [[nodiscard]] bool isTextElement() const { return kind() == Kind::textElement; }
    [[nodiscard]] bool isVideoElement() const { return kind() == Kind::videoElement; }

    // The payload when the wrapper holds that kind; null otherwise.
    [[nodiscard]] const CameraElement* cameraElement() const { return std::get_if<CameraElement>(&payload_); }
    [[nodiscard]] const Composition* composition() const { return std::get_if<Composition>(&payload_); }
    [[nodiscard]] const DrawingSequence* drawingSequence() const { return std::get_if<DrawingSequence>(&payload_); }
    [[nodiscard]] const ImageElement* imageElement() const { return std::get_if<ImageElement>(&payload_); }
    [[nodiscard]] const PDFElement* pdfElement() const { return std::get_if<PDFElement>(&payload_); }
    [[nodiscard]] const TextElement* textElement() const { return std::get_if<TextElement>(&payload_); }
    [[nodiscard]] const VideoElement* videoElement() const { return std::get_if<VideoElement>(&payload_); }

    // Visits the payload.
    template <typename Visitor> decltype(auto) visit(Visitor&& visitor) const
    {
        return std::visit(std::forward<Visitor>(visitor), payload_);
    }

    // Same kind and equal payloads; different kinds never compare equal, whatever their ids.
    friend bool operator==(const ComposableElementWrapper& a, const ComposableElementWrapper& b);
    // The case position as a 64-bit integer, then the payload's own hashing.
    void hash(platform::hashing::Hasher& hasher) const;

private:
    // In the order of Kind.
    std::variant<CameraElement, Composition, DrawingSequence, ImageElement, PDFElement, TextElement, VideoElement>
        payload_;
};

} // namespace model

#include <Model/ComposedElement.hpp>
