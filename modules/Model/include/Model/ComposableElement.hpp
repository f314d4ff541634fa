#pragma once

#include <Model/ComposableElementType.hpp>
#include <Model/ElementKinds.hpp>
#include <Model/IsEqualByValue.hpp>
#include <Model/ThumbnailProvider.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QRectF>
#include <QString>
#include <QTransform>
#include <QUuid>

#include <map>
#include <memory>
#include <optional>

namespace model {

// What every element kind offers.
class ComposableElement : public ThumbnailProvider {
public:
    // The element's frame in its own coordinates.
    [[nodiscard]] virtual QRectF bounds() const = 0;
    // Length of the element's own content in ticks; 0 where it has none (the camera).
    [[nodiscard]] virtual double duration() const = 0;
    // Intrinsic orientation of the content; the identity by default (only video differs).
    [[nodiscard]] virtual QTransform transform() const;
    // Id of the library prop the element came from; none by default.
    [[nodiscard]] virtual std::optional<QString> propGuid() const;
    [[nodiscard]] virtual ComposableElementType elementType() const = 0;
    // False by default; true only for video.
    [[nodiscard]] virtual bool isVideo() const;
    // Bounds at a tick of the element's own timeline.
    [[nodiscard]] virtual QRectF bounds(double tick) const = 0;
    // A copy of the same kind. Compositions, drawing sequences and texts take new ids (an id already in the map
    // is replaced by its mapped value, a new one is made and entered otherwise); camera, image, PDF and video
    // elements keep theirs, since their files are keyed by id. Either way the pair is entered in the map.
    [[nodiscard]] virtual std::shared_ptr<ComposableElement> duplicate(IdMap& idMap) const = 0;
    // True when the other element is of the same kind and equal (see isEqualByValue).
    [[nodiscard]] virtual bool isEqual(const ComposableElement& other) const = 0;
    // Feeds the element's identity and content.
    virtual void hash(platform::hashing::Hasher& hasher) const = 0;

    // duplicate with a fresh map. (A conformer's override of duplicate(IdMap&) hides it; call it through the
    // interface or bring it in with `using ComposableElement::duplicate;`.)
    [[nodiscard]] std::shared_ptr<ComposableElement> duplicate() const;
};

} // namespace model
