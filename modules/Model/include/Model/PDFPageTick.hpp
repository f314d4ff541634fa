#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QJsonObject>

#include <cstdint>

namespace model {

// The timeline tick from which a PDF element shows one page.
struct PDFPageTick {
    std::int64_t tick = 0;
    std::int64_t pageIndex = 0;

    // {"tick": integer, "pageIndex": integer}; both required. Throws JsonDecodingException.
    [[nodiscard]] QJsonObject toJson() const;
    static PDFPageTick fromJson(const QJsonObject& json);

    friend bool operator==(const PDFPageTick&, const PDFPageTick&) = default;
    void hash(platform::hashing::Hasher& hasher) const { hasher.combineAll(tick, pageIndex); }
};

} // namespace model
