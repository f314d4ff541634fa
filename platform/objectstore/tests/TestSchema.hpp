#pragma once

#include <platform/objectstore/Store.hpp>

#include <QPointF>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace objectstore_test {

using namespace platform::objectstore;

// An element and layer class with the hooks a model uses: a fresh upper-case uuid at insertion, and a record of the
// saves it saw (with whether it was deleted then).
class TestElement : public ManagedObject {
public:
    explicit TestElement(Init init)
        : ManagedObject(std::move(init))
    {
    }

    std::vector<bool> savesSeenDeleted;

protected:
    void awakeFromInsert() override;
    void didSave() noexcept override { savesSeenDeleted.push_back(isDeleted()); }
};

// A small model shaped like the application's: elements with sub-entities, layers in an ordered
// relationship of a composition, one-to-one documents and filters, and an entity with every attribute kind.
std::shared_ptr<const Schema> testSchema();
// "PointTransformer": a QPointF as "x,y" text; refuses bytes that do not parse and points with negative x.
std::shared_ptr<const ValueTransformerRegistry> testTransformers();

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    std::unique_ptr<Store> open(const QString& name = QStringLiteral("plumo3"))
    {
        return Store::open(folder_.path(), name, testSchema(), testTransformers());
    }
    [[nodiscard]] QString folder() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};

// The single object a fetch of `entity` by exact uuid returns, or nullptr.
std::shared_ptr<ManagedObject> byUuid(Context& context, const std::string& entity, const QString& uuid);

// Runs `body` and expects an ObjectStoreException with `error`.
template <typename Body> void expectError(ObjectStoreError error, Body&& body)
{
    try {
        body();
        ADD_FAILURE() << "no exception";
    } catch (const ObjectStoreException& exception) {
        EXPECT_EQ(exception.code(), error) << exception.what();
    }
}

} // namespace objectstore_test
