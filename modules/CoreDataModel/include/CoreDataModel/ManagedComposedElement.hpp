#pragma once

#include <platform/geometry/EdgeInsets.hpp>
#include <platform/objectstore/FetchRequest.hpp>
#include <platform/objectstore/ManagedObject.hpp>

#include <QColor>

#include <optional>
#include <string_view>

namespace core_data_model {

// A layer of a composition. At insertion it gets a fresh upper-case uuid.
class ManagedComposedElement : public platform::objectstore::ManagedObject {
public:
    static constexpr std::string_view entityName = "ComposedElement";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }

    explicit ManagedComposedElement(Init init);

    // `cropInsetsValue`; none when absent or not insets. None clears the attribute.
    [[nodiscard]] std::optional<platform::geometry::EdgeInsets> cropInsets() const;
    void setCropInsets(const std::optional<platform::geometry::EdgeInsets>& insets);

protected:
    void awakeFromInsert() override;
    // Settles the journal's note of the layer's mask file once the layer is committed.
    void didSave() noexcept override;
};

class ManagedChromaFilter : public platform::objectstore::ManagedObject {
public:
    static constexpr std::string_view entityName = "ChromaFilter";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }

    explicit ManagedChromaFilter(Init init);

    // `chromaColorObj`; opaque pure green when absent or not a colour.
    [[nodiscard]] QColor chromaColor() const;
    void setChromaColor(const QColor& color);
    // `outputColorObj`; none when absent or not a colour. None clears the attribute.
    [[nodiscard]] std::optional<QColor> outputColor() const;
    void setOutputColor(const std::optional<QColor>& color);
};

class ManagedToolDocument : public platform::objectstore::ManagedObject {
public:
    static constexpr std::string_view entityName = "ToolDocument";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }
    using ManagedObject::ManagedObject;
};

class ManagedCropDocument : public platform::objectstore::ManagedObject {
public:
    static constexpr std::string_view entityName = "CropDocument";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }
    using ManagedObject::ManagedObject;
};

class ManagedMaskDocument : public platform::objectstore::ManagedObject {
public:
    static constexpr std::string_view entityName = "MaskDocument";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }
    using ManagedObject::ManagedObject;
};

} // namespace core_data_model
