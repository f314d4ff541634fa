#include <CoreDataModel/ValueTransformers.hpp>

#include <CoreDataModel/FontDescriptorCoding.hpp>
#include <CoreDataModel/PDFPageTickSerializer.hpp>

#include <Model/ColorSerializer.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>
#include <platform/archive/ClassRegistry.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>
#include <platform/archive/PropertyListError.hpp>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace core_data_model {

namespace archive = platform::archive;
namespace objectstore = platform::objectstore;

namespace {

// The class and superclasses an object is archived under, most specific first.
std::vector<std::string> classHierarchy(const archive::ArchiveObject& object)
{
    namespace n = archive::class_names;
    return std::visit(
        [](const auto& value) -> std::vector<std::string> {
            using T = std::decay_t<decltype(value)>;
            auto names = [](std::initializer_list<std::string_view> list) {
                return std::vector<std::string>(list.begin(), list.end());
            };
            if constexpr (std::is_same_v<T, archive::Number>) {
                return names({ n::number, n::value, n::object });
            } else if constexpr (std::is_same_v<T, QString>) {
                return names({ n::string, n::object });
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                return names({ n::data, n::object });
            } else if constexpr (std::is_same_v<T, archive::Date>) {
                return names({ n::date, n::object });
            } else if constexpr (std::is_same_v<T, QUuid>) {
                return names({ n::uuid, n::object });
            } else if constexpr (std::is_same_v<T, QUrl>) {
                return names({ n::url, n::object });
            } else if constexpr (std::is_same_v<T, archive::ValueBox>) {
                return names({ n::value, n::object });
            } else if constexpr (std::is_same_v<T, archive::ArchivedColor>) {
                return names({ n::color, n::object });
            } else if constexpr (std::is_same_v<T, archive::ObjectArray>) {
                return names({ n::array, n::object });
            } else if constexpr (std::is_same_v<T, archive::ObjectDictionary>) {
                return names({ n::dictionary, n::object });
            } else if constexpr (std::is_same_v<T, archive::ObjectSetTag>) {
                return names({ n::set, n::object });
            } else if constexpr (std::is_same_v<T, std::shared_ptr<const archive::Codable>>) {
                const std::string_view name = value->archiveClassName();
                if (auto entry = archive::ClassRegistry::shared().find(name)) {
                    return entry->hierarchy;
                }
                return names({ name });
            } else {
                return {};
            }
        },
        object.storage());
}

// Throws when the object, or anything an array, dictionary or set of it holds, is of a class not allowed.
void checkAllowed(const archive::ArchiveObject& object, const archive::ClassSet& allowed)
{
    if (object.isNil()) {
        return;
    }
    if (!allowed.acceptsAny(classHierarchy(object))) {
        throw archive::ArchiveException(archive::ArchiveError::disallowedClass,
            "class " + std::string(object.className()) + " is not among " + allowed.description());
    }
    if (const auto* array = object.asArray()) {
        for (const auto& element : *array) {
            checkAllowed(element, allowed);
        }
    } else if (const auto* set = object.get<archive::ObjectSetTag>()) {
        for (const auto& element : set->elements) {
            checkAllowed(element, allowed);
        }
    } else if (const auto* dictionary = object.asDictionary()) {
        for (const auto& [key, value] : dictionary->entries) {
            checkAllowed(key, allowed);
            checkAllowed(value, allowed);
        }
    }
}

void registerArchiveClasses()
{
    model::ColorSerializer::registerArchiveClasses();
    PDFPageTickSerializer::registerArchiveClass();
    FontDescriptorCoding::registerArchiveClass();
}

} // namespace

objectstore::ValueTransformer archivingTransformer(archive::ClassSet allowedClasses)
{
    auto encode = [allowedClasses](const std::any& object) -> QByteArray {
        const archive::ArchiveObject* root = archiveObject(object);
        if (root == nullptr) {
            throw std::invalid_argument("the attribute holds no archive object");
        }
        checkAllowed(*root, allowedClasses);
        return archive::archivedData(*root);
    };
    auto decode = [allowedClasses](const QByteArray& bytes) -> std::any {
        try {
            archive::ArchiveObject root = archive::unarchivedObject(bytes, allowedClasses);
            if (root.isNil()) {
                return {};
            }
            return root;
        } catch (const archive::ArchiveException&) {
            return {};
        } catch (const archive::PropertyListException&) {
            return {};
        }
    };
    return { std::move(encode), std::move(decode) };
}

void registerValueTransformers(objectstore::ValueTransformerRegistry& registry)
{
    namespace n = archive::class_names;
    registerArchiveClasses();
    auto add = [&registry](std::string_view name, archive::ClassSet allowed) {
        registry.setTransformer(std::string(name), archivingTransformer(std::move(allowed)));
    };
    add(transformer_names::colorSerializer, { model::ColorSerializer::className, n::color, n::value });
    add(transformer_names::url, { n::url });
    add(transformer_names::value, { n::value });
    add(transformer_names::pdfPageTick, { PDFPageTickSerializer::className, n::array });
    add(transformer_names::color, { n::color });
    add(transformer_names::fontDescriptor, { FontDescriptorCoding::className });
}

std::shared_ptr<const objectstore::ValueTransformerRegistry> valueTransformers()
{
    static const std::shared_ptr<const objectstore::ValueTransformerRegistry> shared = [] {
        auto registry = std::make_shared<objectstore::ValueTransformerRegistry>();
        registerValueTransformers(*registry);
        return registry;
    }();
    return shared;
}

const archive::ArchiveObject* archiveObject(const std::any& object)
{
    return std::any_cast<archive::ArchiveObject>(&object);
}

} // namespace core_data_model
