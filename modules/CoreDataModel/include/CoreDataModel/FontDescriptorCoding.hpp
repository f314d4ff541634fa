#pragma once

#include <platform/archive/ArchiveObject.hpp>

#include <QFont>

#include <memory>
#include <string_view>

namespace platform::archive {
class KeyedDecoder;
class KeyedEncoder;
} // namespace platform::archive

namespace core_data_model {

// The archived form of a text element's font, in the font-descriptor archive format: one attribute dictionary
// under "UIFontDescriptorAttributes" with the family, face, size and symbolic traits. The font's own full
// description rides along under a key of ours, so a font archived here comes back exactly; archives without
// it are read from the standard attributes.
class FontDescriptorCoding : public platform::archive::Codable {
public:
    static constexpr std::string_view className = "UIFontDescriptor";
    static constexpr bool supportsSecureCoding = true;

    explicit FontDescriptorCoding(QFont font);

    [[nodiscard]] const QFont& font() const { return font_; }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    void encode(platform::archive::KeyedEncoder& encoder) const override;
    // nullptr when the attributes name neither a family nor a font.
    static std::shared_ptr<const FontDescriptorCoding> decode(platform::archive::KeyedDecoder& decoder);

    // Registers the class with the shared class registry; safe to call more than once, from any thread.
    static void registerArchiveClass();

private:
    QFont font_;
};

} // namespace core_data_model
