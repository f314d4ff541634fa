#include "DictionaryTestSupport.hpp"

#include <QDir>
#include <QImage>

namespace dictionary_representable::testing {

QString Sandbox::maskPath(const QUuid& id) const
{
    return masksFolder() + QStringLiteral("/") + id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".PNG");
}

void Sandbox::writeMask(const QUuid& id, QSize size, int grey) const
{
    QDir().mkpath(masksFolder());
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(QColor(grey, grey, grey));
    ASSERT_TRUE(image.save(maskPath(id), "PNG"));
}

QStringList Sandbox::maskFiles() const
{
    QStringList names = QDir(masksFolder()).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

model::TextElement sampleTextElement(std::optional<QColor> fillColor)
{
    model::FontAtlas atlas;
    atlas.glyphDescriptorMap.emplace(36, model::GlyphDescriptor { { 0, 0 }, { 0.25, 0.5 } });
    atlas.glyphDescriptorMap.emplace(37, model::GlyphDescriptor { { 0.25, 0 }, { 0.5, 0.5 } });
    atlas.fontSize = 48;
    atlas.margin = 4;
    atlas.textureWidth = 256;
    atlas.textureHeight = 128;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(36);
    return model::TextElement(QUuid::createUuid(), model::TextAlignment::center, std::move(fillColor), atlas, font,
        QRectF(10, 20, 300, 120), 8.5, QStringLiteral("Hello, layers"), rgba(0.2, 0.4, 0.6, 1));
}

model::PDFElement samplePdfElement(std::optional<std::vector<model::PDFPageTick>> pageTicks)
{
    return model::PDFElement(QUuid::createUuid(), QRectF(0, 0, 612, 792), 3, std::move(pageTicks));
}

model::DrawingSequence sampleDrawingSequence(int drawings)
{
    std::vector<model::Drawing> frames;
    for (int index = 0; index < drawings; ++index) {
        frames.emplace_back(QUuid::createUuid(), QRectF(index, 0, 100, 50), std::nullopt, index + 2);
    }
    return model::DrawingSequence(
        QUuid::createUuid(), std::move(frames), 12, QStringLiteral("prop-7"), platform::geometry::Offset { 3, -2 });
}

Dictionary throughArchive(const Dictionary& dictionary)
{
    const QByteArray bytes = archive::archivedData(archive::ArchiveObject::dictionary(dictionary));
    const archive::ArchiveObject read = archive::unarchivedObject(bytes, layerArchiveClasses(), layerArchiveLimits());
    const Dictionary* result = read.asDictionary();
    EXPECT_NE(result, nullptr);
    return result ? *result : Dictionary {};
}

Dictionary without(Dictionary dictionary, QStringView key)
{
    std::erase_if(dictionary.entries, [&](const auto& entry) {
        const QString* name = entry.first.asString();
        return name != nullptr && *name == key;
    });
    return dictionary;
}

Dictionary with(Dictionary dictionary, const QString& key, archive::ArchiveObject value)
{
    dictionary = without(std::move(dictionary), key);
    dictionary.entries.emplace_back(archive::ArchiveObject::string(key), std::move(value));
    return dictionary;
}

Dictionary withoutInArray(Dictionary dictionary, QStringView arrayKey, std::size_t position, QStringView key)
{
    for (auto& [name, value] : dictionary.entries) {
        if (name.asString() != nullptr && *name.asString() == arrayKey && value.asArray() != nullptr) {
            archive::ObjectArray entries = *value.asArray();
            const Dictionary* entry = entries.at(position).asDictionary();
            EXPECT_NE(entry, nullptr);
            if (entry != nullptr) {
                entries.at(position) = archive::ArchiveObject::dictionary(without(*entry, key));
            }
            value = archive::ArchiveObject::array(std::move(entries));
        }
    }
    return dictionary;
}

Dictionary changingNested(Dictionary dictionary, QStringView key, const std::function<Dictionary(Dictionary)>& change)
{
    for (auto& [name, value] : dictionary.entries) {
        if (name.asString() != nullptr && *name.asString() == key && value.asDictionary() != nullptr) {
            value = archive::ArchiveObject::dictionary(change(*value.asDictionary()));
        }
    }
    return dictionary;
}

} // namespace dictionary_representable::testing
