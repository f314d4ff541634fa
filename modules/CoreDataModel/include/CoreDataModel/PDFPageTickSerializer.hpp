#pragma once

#include <Model/PDFPageTick.hpp>

#include <platform/archive/ArchiveObject.hpp>

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform::archive {
class KeyedDecoder;
class KeyedEncoder;
} // namespace platform::archive

namespace core_data_model {

// The archived form of one PDF page tick; a PDF element record keeps an array of these.
class PDFPageTickSerializer : public platform::archive::Codable {
public:
    // Stored archives name the class so; the name is part of the stored format.
    static constexpr std::string_view className = "_TtC15PersistentStore21PDFPageTickSerializer";
    static constexpr bool supportsSecureCoding = true;

    PDFPageTickSerializer(std::int64_t tick, std::int64_t pageIndex);

    [[nodiscard]] model::PDFPageTick pageTick() const { return pageTick_; }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    // "t": the tick, "i": the page index, both integers.
    void encode(platform::archive::KeyedEncoder& encoder) const override;
    // An absent key reads as 0.
    static std::shared_ptr<const PDFPageTickSerializer> decode(platform::archive::KeyedDecoder& decoder);

    // Registers the class with the shared class registry; safe to call more than once, from any thread.
    static void registerArchiveClass();

private:
    model::PDFPageTick pageTick_;
};

} // namespace core_data_model
