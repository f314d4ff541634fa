#include <Model/ColorSerializer.hpp>

#include <platform/archive/ClassNames.hpp>
#include <platform/archive/ClassRegistry.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <mutex>

namespace model {

namespace archive = platform::archive;

ColorSerializer::ColorSerializer(Color color)
    : color_(std::move(color))
{
}

void ColorSerializer::encode(archive::KeyedEncoder& encoder) const
{
    switch (color_.kind()) {
    case Color::Case::solid:
        encoder.encodeObject(u"color", archive::ArchiveObject::color(*color_.solidColor()));
        break;
    case Color::Case::gradient:
        encoder.encodeObject(
            u"gradient", archive::ArchiveObject::dictionary(color_.gradientColor()->dictionaryRepresentation()));
        break;
    case Color::Case::clear:
        encoder.encodeBool(u"clear", true);
        break;
    }
}

std::shared_ptr<const ColorSerializer> ColorSerializer::decode(archive::KeyedDecoder& decoder)
{
    namespace n = archive::class_names;
    // The object is held by name: a pointer into a temporary would dangle on the next line.
    const archive::ArchiveObject colorObject = decoder.decodeObject(u"color", { n::color });
    if (const auto* color = colorObject.asColor()) {
        return std::make_shared<ColorSerializer>(Color::solid(color->toQColor()));
    }
    // A gradient that cannot be read falls through to "clear".
    const archive::ArchiveObject gradientObject
        = decoder.decodeObject(u"gradient", { n::array, n::dictionary, n::string, n::value, n::color });
    if (const auto* dictionary = gradientObject.asDictionary()) {
        if (auto gradient = GradientColor::fromDictionary(*dictionary)) {
            return std::make_shared<ColorSerializer>(Color::gradient(std::move(*gradient)));
        }
    }
    if (decoder.decodeBool(u"clear")) {
        return std::make_shared<ColorSerializer>(Color::clear());
    }
    return nullptr;
}

void ColorSerializer::registerArchiveClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = archive::ClassRegistry::shared();
        registry.registerClass<ColorSerializer>();
        registry.registerAlias(legacyClassName, className);
    });
}

QByteArray ColorSerializer::archivedData(const Color& color)
{
    return archive::archivedData(archive::ArchiveObject::codable(std::make_shared<ColorSerializer>(color)));
}

std::optional<Color> ColorSerializer::unarchivedColor(const QByteArray& data)
{
    registerArchiveClasses();
    const archive::ArchiveObject root = archive::unarchivedObject(data, { className });
    if (const auto serializer = root.asCodable<ColorSerializer>()) {
        return serializer->color();
    }
    return std::nullopt;
}

} // namespace model
