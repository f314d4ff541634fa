#pragma once

#include <Model/DataLocator.hpp>

#include <platform/objectstore/FetchRequest.hpp>
#include <platform/objectstore/ManagedObject.hpp>

#include <QRectF>

#include <optional>
#include <string_view>

namespace core_data_model {

// One frame of a drawing sequence. At insertion it gets a fresh upper-case uuid.
class ManagedDrawing : public platform::objectstore::ManagedObject {
public:
    static constexpr std::string_view entityName = "Drawing";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }

    explicit ManagedDrawing(Init init);

    // `boundsValue`; the null rectangle when absent or not a rectangle.
    [[nodiscard]] QRectF bounds() const;
    void setBounds(const QRectF& bounds);
    [[nodiscard]] std::optional<model::DataLocator> dataLocator() const;
    void setDataLocator(const std::optional<model::DataLocator>& locator);

protected:
    void awakeFromInsert() override;
};

class ManagedGraphicsData : public platform::objectstore::ManagedObject {
public:
    static constexpr std::string_view entityName = "GraphicsData";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }
    using ManagedObject::ManagedObject;
};

class ManagedRenderingData : public platform::objectstore::ManagedObject {
public:
    static constexpr std::string_view entityName = "RenderingData";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }
    using ManagedObject::ManagedObject;
};

} // namespace core_data_model
