#pragma once

#include <Model/Color.hpp>

#include <platform/archive/ArchiveObject.hpp>

#include <QByteArray>

#include <memory>
#include <optional>
#include <string_view>

namespace platform::archive {
class KeyedDecoder;
class KeyedEncoder;
} // namespace platform::archive

namespace model {

// The archived form of a Color: by the store (the editor's fill colour) and inside shape archives.
// The class name is fixed because stored archives name it; archives of earlier builds name it
// "plumo3.ColorSerializer", which decodes as this class once the archive classes are registered.
class ColorSerializer : public platform::archive::Codable {
public:
    static constexpr std::string_view className = "com_plumo_ColorSerializer";
    static constexpr std::string_view legacyClassName = "plumo3.ColorSerializer";
    // Decoding always checks the classes it accepts.
    static constexpr bool supportsSecureCoding = true;

    explicit ColorSerializer(Color color);

    [[nodiscard]] const Color& color() const { return color_; }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    // One key: "color" (the colour object), "gradient" (the gradient's dictionary form) or "clear" (true).
    void encode(platform::archive::KeyedEncoder& encoder) const override;
    // "color" first, then a readable "gradient", then "clear" true; nullptr when none of them gives a colour.
    static std::shared_ptr<const ColorSerializer> decode(platform::archive::KeyedDecoder& decoder);

    // Registers the class and its earlier name with the shared class registry; safe to call more than once and
    // from any thread. The decoding helpers below call it.
    static void registerArchiveClasses();

    // A keyed archive whose root is the colour's archive object. Throws platform::archive::ArchiveException.
    static QByteArray archivedData(const Color& color);
    // The colour of such an archive; absent when its root is no colour archive object or does not decode.
    // Throws platform::archive::ArchiveException for damaged or disallowed contents.
    static std::optional<Color> unarchivedColor(const QByteArray& data);

private:
    Color color_;
};

} // namespace model
