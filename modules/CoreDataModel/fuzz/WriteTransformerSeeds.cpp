// Writes stored values of each of the store's value transformers, as the seed corpus of its fuzz target. The
// reproducers of faults found before are kept byte for byte in fuzz/seeds.
#include "TransformerInputs.hpp"

#include <CoreDataModel/FontDescriptorCoding.hpp>
#include <CoreDataModel/PDFPageTickSerializer.hpp>
#include <CoreDataModel/ValueTransformers.hpp>
#include <Model/ColorSerializer.hpp>
#include <platform/archive/ArchiveObject.hpp>
#include <platform/testing/SeedWriter.hpp>

#include <QFont>
#include <QGuiApplication>

#include <memory>

namespace {

using namespace core_data_model;
using platform::archive::ArchiveObject;

QByteArray stored(std::size_t index, const ArchiveObject& object)
{
    const auto* transformer = valueTransformers()->transformer(fuzz::transformerOrder[index]);
    return fuzz::input(index, transformer->encode(std::any(object)));
}

ArchiveObject colorSerializer(const model::Color& color)
{
    return ArchiveObject::codable(std::make_shared<model::ColorSerializer>(color));
}

ArchiveObject font(const QFont& font)
{
    return ArchiveObject::codable(std::make_shared<FontDescriptorCoding>(font));
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts need the application's font database; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const model::Color gradient = model::Color::gradient(
        { { { Qt::red, 0.0F }, { QColor(0, 0, 255, 128), 1.0F } }, QPointF(0, 0), QPointF(10, 20) });
    QFont styled("DejaVu Serif", 21);
    styled.setItalic(true);
    return platform::testing::writeSeeds(argc, argv,
        {
            { "color-serializer-solid", stored(0, colorSerializer(model::Color::solid(QColor(10, 20, 30, 40)))) },
            { "color-serializer-gradient", stored(0, colorSerializer(gradient)) },
            { "color-serializer-clear", stored(0, colorSerializer(model::Color::clear())) },
            { "url", stored(1, ArchiveObject::url(QUrl("file:///tmp/a%20b.png"))) },
            { "value-rect", stored(2, ArchiveObject::boxed(QRectF(1, 2, 3, 4))) },
            { "value-point", stored(2, ArchiveObject::boxed(QPointF(-1.5, 2))) },
            { "pdf-page-tick", stored(3, ArchiveObject::codable(std::make_shared<PDFPageTickSerializer>(240, 7))) },
            { "color", stored(4, ArchiveObject::color(QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.8f))) },
            { "font-styled", stored(5, font(styled)) },
        });
}
