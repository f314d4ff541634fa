#pragma once

#include <PersistentStore/PersistentStore.hpp>

#include <CoreDataModel/ManagedModelError.hpp>

#include "FakePhotoLibrary.hpp"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace persistent_store_test {

// A facade over its own Application Support folder; the clipboard layer is whatever the test says.
class StoreSandbox : public ::testing::Test {
protected:
    StoreSandbox();

    [[nodiscard]] QString folder() const { return folder_.path(); }
    [[nodiscard]] persistent_store::PersistentStore& store() { return *store_; }
    [[nodiscard]] platform::objectstore::Context& context() { return store_->mainCoreDataModel().viewContext(); }
    // A facade that reads the real system clipboard.
    void useSystemClipboard();
    // Closes and reopens the facade on the same folder, running `whileClosed` in between.
    void reopen(const std::function<void()>& whileClosed = {});
    void writeFile(const QString& name, const QByteArray& bytes = QByteArrayLiteral("x")) const;
    [[nodiscard]] bool fileExists(const QString& name) const;

    template <typename T> std::shared_ptr<T> insert()
    {
        auto object = std::dynamic_pointer_cast<T>(context().insert(T::entityName));
        EXPECT_NE(object, nullptr) << T::entityName;
        return object;
    }

    std::optional<QString> clipboardLayer;
    // The library the facade sees (set before reopen() to change it), and the screen scale it assumes.
    std::shared_ptr<FakePhotoLibrary> photoLibrary = std::make_shared<FakePhotoLibrary>(false);
    double screenScale = 2;
    // The GPU's largest texture side the facade assumes (zero: no bound).
    int largestTextureSide = 0;
    bool legacyMigrationCompleted = false;

private:
    std::unique_ptr<persistent_store::PersistentStore> make(bool systemClipboard);

    QTemporaryDir folder_;
    std::unique_ptr<persistent_store::PersistentStore> store_;
};

// The case a ManagedModelException carries, or a test failure when the call does not throw one.
std::optional<core_data_model::ManagedModelError> modelErrorOf(const std::function<void()>& call);

} // namespace persistent_store_test
