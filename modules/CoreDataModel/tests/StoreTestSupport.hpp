#pragma once

#include <CoreDataModel/CoreDataModel.hpp>
#include <CoreDataModel/ValueTransformers.hpp>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace core_data_model_test {

// Points Application Support at a temporary folder for the whole test run (the folders are looked up once per
// process, so this happens before any test runs).
class TemporaryApplicationSupport : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    // <XDG_DATA_HOME>/<organisation>/<application>.
    static QString folder();

private:
    std::unique_ptr<QTemporaryDir> dataHome_;
};

// A store of the model in a folder of its own.
class ModelStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    std::unique_ptr<core_data_model::CoreDataModel> open(const QString& name = QStringLiteral("plumo3"))
    {
        return std::make_unique<core_data_model::CoreDataModel>(
            folder_.path(), name, core_data_model::valueTransformers());
    }

    template <typename T> std::shared_ptr<T> insert(platform::objectstore::Context& context)
    {
        auto object = std::dynamic_pointer_cast<T>(context.insert(T::entityName));
        EXPECT_NE(object, nullptr) << T::entityName;
        return object;
    }

private:
    QTemporaryDir folder_;
};

} // namespace core_data_model_test
