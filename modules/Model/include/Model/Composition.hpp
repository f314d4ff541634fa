#pragma once

#include <Model/ComposableElementType.hpp>
#include <Model/PersistentStoreId.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QRectF>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

namespace model {

class ComposedElement;

// The content of a project, and the element of a nested-composition layer: a canvas frame and its layers, with a
// duration derived from them. A layer holds its element (which may be a composition again) by value, so this
// header completes ComposedElement at its end.
class Composition {
public:
    // Stores the layers in layer order (a stable sort by layerIndex, then startTick) and sets the duration to the
    // latest layer end, never below 0.
    Composition(QRectF canvasFrame, std::vector<ComposedElement> composedElements, QUuid id,
        std::optional<QString> propGuid = {});
    Composition(const Composition& other);
    Composition(Composition&& other) noexcept;
    Composition& operator=(const Composition& other);
    Composition& operator=(Composition&& other) noexcept;
    ~Composition();

    [[nodiscard]] const QUuid& id() const { return id_; }
    [[nodiscard]] const std::shared_ptr<PersistentStoreId>& persistentStoreId() const { return persistentStoreId_; }

    QRectF canvasFrame;
    // Replacing the list neither sorts it nor recomputes duration: build a new composition for that.
    std::vector<ComposedElement> composedElements;
    // Ticks, a whole number held as a double.
    double duration;
    std::optional<QString> propGuid;

    [[nodiscard]] static constexpr ComposableElementType elementType() { return ComposableElementType::composition; }

    // The sides a canvas may have, in canvas units. Projects are made 1024 units on their longer side; a side of
    // 0 or of a huge size only comes from damaged data, and the fit of the canvas into a view or a movie divides
    // by it. Readers refuse a frame outside these bounds, or whose origin lies further out than the largest side.
    static constexpr double smallestCanvasSide = 1;
    static constexpr double largestCanvasSide = 65536;
    [[nodiscard]] static bool isCanvasFrameWithinBounds(const QRectF& frame);

    // id, canvas frame, the layers pairwise in order, duration, propGuid.
    friend bool operator==(const Composition& a, const Composition& b);
    void hash(platform::hashing::Hasher& hasher) const;

private:
    QUuid id_;
    std::shared_ptr<PersistentStoreId> persistentStoreId_;
};

} // namespace model

#include <Model/ComposableElementWrapper.hpp>
