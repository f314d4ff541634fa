#pragma once

#include <Model/ComposableElementType.hpp>
#include <Model/ElementKinds.hpp>
#include <Model/PDFPageTick.hpp>
#include <Model/PersistentStoreId.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QRectF>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace model {

// A PDF document shown one page at a time; the document itself lives outside the record, keyed by the id.
class PDFElement {
public:
    PDFElement(QUuid id, QRectF bounds, std::int64_t pageCount, std::optional<std::vector<PDFPageTick>> pageTicks = {});

    [[nodiscard]] const QUuid& id() const { return id_; }
    [[nodiscard]] const std::shared_ptr<PersistentStoreId>& persistentStoreId() const { return persistentStoreId_; }

    QRectF bounds;
    std::int64_t pageCount;
    // Page changes over time; absent (unlike an empty list) when none were ever set.
    std::optional<std::vector<PDFPageTick>> pageTicks;

    [[nodiscard]] static constexpr ComposableElementType elementType() { return ComposableElementType::pdfElement; }

    // Keeps its id, recorded as id -> id; the copy shares the store identifier.
    [[nodiscard]] PDFElement duplicate(IdMap& idMap) const;

    // id, bounds, pageCount, pageTicks.
    friend bool operator==(const PDFElement& a, const PDFElement& b);
    void hash(platform::hashing::Hasher& hasher) const;

private:
    QUuid id_;
    std::shared_ptr<PersistentStoreId> persistentStoreId_;
};

} // namespace model
