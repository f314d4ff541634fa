#pragma once

#include <Model/DataLocator.hpp>

#include <platform/objectstore/FetchRequest.hpp>
#include <platform/objectstore/ManagedObject.hpp>

#include <QRectF>
#include <QTransform>
#include <QUuid>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

namespace core_data_model {

class ManagedDrawing;
class ManagedElementDocument;

using DrawingsByUUID = std::map<QUuid, std::shared_ptr<ManagedDrawing>>;

// The stored form of one of the seven element kinds. At insertion it gets a fresh upper-case uuid; when a
// save has deleted it, its asset folder (Assets/<uuid> in Application Support) is removed with its contents.
class ManagedComposableElement : public platform::objectstore::ManagedObject {
public:
    static constexpr std::string_view entityName = "ComposableElement";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }

    explicit ManagedComposableElement(Init init);

    // The UUID of `uuid`; none when it is absent or not UUID text.
    [[nodiscard]] std::optional<QUuid> id() const;
    // The project around a composition, the drawing-editor document around a drawing sequence; none for
    // every other kind.
    [[nodiscard]] virtual std::shared_ptr<ManagedElementDocument> elementDocument() const { return nullptr; }
    // Every drawing reachable from the element: a sequence's own, and those of each layer's element of a
    // composition in layer order, nested compositions included. The first drawing reached with a uuid wins;
    // drawings without a readable uuid are left out.
    [[nodiscard]] DrawingsByUUID drawingsByUUID() const;

protected:
    friend class ManagedComposition;
    // Adds this element's drawings; `visited` holds the compositions already walked, so that a composition
    // nested in itself ends the walk instead of recursing for ever.
    virtual void collectDrawings(DrawingsByUUID& drawings, std::set<const ManagedComposableElement*>& visited) const;

    void awakeFromInsert() override;
    // After the commit, so that a save that fails leaves the files in place.
    void didSave() noexcept override;
};

class ManagedCameraElement : public ManagedComposableElement {
public:
    static constexpr std::string_view entityName = "CameraElement";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }
    using ManagedComposableElement::ManagedComposableElement;
};

class ManagedComposition : public ManagedComposableElement {
public:
    static constexpr std::string_view entityName = "Composition";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }
    using ManagedComposableElement::ManagedComposableElement;

    // `canvasFrameValue`; the null rectangle when absent or not a rectangle.
    [[nodiscard]] QRectF canvasFrame() const;
    void setCanvasFrame(const QRectF& frame);

    [[nodiscard]] std::shared_ptr<ManagedElementDocument> elementDocument() const override;

protected:
    void collectDrawings(DrawingsByUUID& drawings, std::set<const ManagedComposableElement*>& visited) const override;
};

class ManagedDrawingSequence : public ManagedComposableElement {
public:
    static constexpr std::string_view entityName = "DrawingSequence";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }
    using ManagedComposableElement::ManagedComposableElement;

    [[nodiscard]] std::shared_ptr<ManagedElementDocument> elementDocument() const override;

protected:
    void collectDrawings(DrawingsByUUID& drawings, std::set<const ManagedComposableElement*>& visited) const override;
};

// What the media kinds (image, PDF, video) share: `boundsValue` (the null rectangle when absent or not a
// rectangle) and the data locator of their file.
class ManagedMediaElement : public ManagedComposableElement {
public:
    using ManagedComposableElement::ManagedComposableElement;

    [[nodiscard]] QRectF bounds() const;
    void setBounds(const QRectF& bounds);
    [[nodiscard]] std::optional<model::DataLocator> dataLocator() const;
    void setDataLocator(const std::optional<model::DataLocator>& locator);
};

class ManagedImageElement : public ManagedMediaElement {
public:
    static constexpr std::string_view entityName = "ImageElement";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }
    using ManagedMediaElement::ManagedMediaElement;
};

class ManagedPDFElement : public ManagedMediaElement {
public:
    static constexpr std::string_view entityName = "PDFElement";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }
    using ManagedMediaElement::ManagedMediaElement;
};

class ManagedTextElement : public ManagedComposableElement {
public:
    static constexpr std::string_view entityName = "TextElement";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }
    using ManagedComposableElement::ManagedComposableElement;
};

class ManagedVideoElement : public ManagedMediaElement {
public:
    static constexpr std::string_view entityName = "VideoElement";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }
    using ManagedMediaElement::ManagedMediaElement;

    // `transformValue`: identity when absent or not a transform. The identity clears the attribute.
    [[nodiscard]] QTransform transform() const;
    void setTransform(const QTransform& transform);
};

} // namespace core_data_model
