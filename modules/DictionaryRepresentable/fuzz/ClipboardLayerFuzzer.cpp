// Feeds arbitrary bytes to the paste path, as any program may leave them on the clipboard. Rejections are
// expected; crashes, hangs, leaks and exceptions other than the readers' own are not. A layer that reads is
// copied again and must read back to the same archive bytes.
#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <DictionaryRepresentable/LayerClipboard.hpp>

#include <Common/ChromaFilter.hpp>
#include <RenderingModel/MotionDictionaryErrors.hpp>

#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>
#include <platform/archive/PropertyList.hpp>
#include <platform/testing/FuzzRoundTrip.hpp>

#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace {

namespace dr = dictionary_representable;

class NoWorkers : public codable::ElementKindDispatch {
public:
    std::shared_ptr<model::Worker> makeWorker(const model::ComposableElementWrapper&) const override { return nullptr; }
    void setPersonSegmentationEnabled(model::Worker&, bool) const override { }
};

// An empty Application Support of its own, so masks named by the bytes find nothing and nothing is written
// beside the program.
const common::Directories& sandboxDirectories()
{
    static const QTemporaryDir folder;
    static const common::Directories directories(common::DirectorySource {
        [] { return folder.path(); },
        [] { return folder.path() + QStringLiteral("/Caches"); },
        [] { return folder.path() + QStringLiteral("/Documents"); },
    });
    return directories;
}

std::optional<dr::PastedLayer> paste(const QByteArray& bytes)
{
    static const NoWorkers dispatch;
    const dr::LayerReadingServices services { dispatch, sandboxDirectories() };
    dr::IdMap idMap;
    try {
        return dr::pastedLayer(bytes, idMap, services);
    } catch (const dr::LayerPasteException&) {
    } catch (const dr::ComposedElementDictionaryException&) {
    } catch (const dr::CompositionDictionaryException&) {
    } catch (const dr::CameraElementDictionaryException&) {
    } catch (const dr::DrawingDictionaryException&) {
    } catch (const dr::DrawingSequenceDictionaryException&) {
    } catch (const dr::ImageElementDictionaryException&) {
    } catch (const dr::PDFElementDictionaryException&) {
    } catch (const dr::PDFPageTickDictionaryException&) {
    } catch (const dr::TextElementDictionaryException&) {
    } catch (const dr::VideoElementDictionaryException&) {
    } catch (const dr::DataLocatorException&) {
    } catch (const dr::CropDocumentException&) {
    } catch (const dr::MaskDocumentException&) {
    } catch (const dr::LayerMaskCopyException&) {
    } catch (const common::ChromaFilterException&) {
    } catch (const rendering_model::KeyframeRenderingModelDictionaryException&) {
    } catch (const rendering_model::KeyframeDictionaryException&) {
    } catch (const rendering_model::SegmentedRenderingModelDictionaryException&) {
    } catch (const rendering_model::SegmentedRenderingModelNodeDictionaryException&) {
    }
    return std::nullopt;
}

// Identifiers are fresh on every read: numbered in the order they are met, the bytes of two copies compare.
void numberIdentifiers(platform::archive::ArchiveObject& object, std::uint64_t& next)
{
    namespace archive = platform::archive;
    if (const auto* dictionary = object.asDictionary()) {
        archive::ObjectDictionary numbered = *dictionary;
        for (auto& [key, value] : numbered.entries) {
            const QString* name = key.asString();
            if (name != nullptr && *name == QStringLiteral("uuid") && value.asString() != nullptr) {
                value = archive::ArchiveObject::string(
                    QStringLiteral("00000000-0000-0000-0000-%1").arg(++next, 12, 10, QLatin1Char('0')));
            } else {
                numberIdentifiers(value, next);
            }
        }
        object = archive::ArchiveObject::dictionary(std::move(numbered));
    } else if (const auto* array = object.asArray()) {
        archive::ObjectArray numbered = *array;
        for (auto& element : numbered) {
            numberIdentifiers(element, next);
        }
        object = archive::ArchiveObject::array(std::move(numbered));
    }
}

QByteArray copied(const dr::PastedLayer& pasted)
{
    platform::archive::ArchiveObject root = platform::archive::unarchivedObject(
        dr::layerClipboardData(pasted.layer, pasted.dataLocator, pasted.nestedDataLocators),
        dr::layerArchiveClasses());
    std::uint64_t next = 0;
    numberIdentifiers(root, next);
    return platform::archive::archivedData(root);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<dr::PastedLayer> pasted = paste(bytes);
    if (!pasted) {
        return 0;
    }
    platform::testing::requireRoundTrip(*pasted, copied, [](const QByteArray& again) {
        std::optional<dr::PastedLayer> read = paste(again);
        if (!read) {
            throw std::runtime_error("a copied layer does not paste");
        }
        return std::move(*read);
    }, platform::archive::samePropertyList);
    return 0;
}
