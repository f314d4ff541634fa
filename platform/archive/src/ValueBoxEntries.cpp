#include "ValueBoxEntries.hpp"

#include "ArchiveFormat.hpp"
#include "GeometryText.hpp"

#include <platform/archive/ArchiveError.hpp>

#include <cmath>
#include <string>

namespace platform::archive::detail {

namespace {

[[noreturn]] void invalid(const std::string& detail)
{
    throw ArchiveException(ArchiveError::invalidObject, "damaged value object: " + detail);
}

// The numbers of a text entry; nullopt when the key is missing.
std::optional<std::vector<double>> textNumbers(const PlistDictionary& entries, QStringView key, std::size_t count,
    const std::function<std::optional<QString>(const PlistValue&)>& readText)
{
    const PlistValue* reference = entries.find(key);
    if (reference == nullptr) {
        return std::nullopt;
    }
    const auto text = readText(*reference);
    auto numbers = text ? parseNumbers(*text, count) : std::nullopt;
    if (!numbers) {
        invalid("\"" + key.toString().toStdString() + "\" cannot be read");
    }
    return numbers;
}

// The numbers of per-component entries; nullopt when the first key is missing.
std::optional<std::vector<double>> componentNumbers(
    const PlistDictionary& entries, std::initializer_list<const char16_t*> keys)
{
    if (entries.find(QStringView(*keys.begin())) == nullptr) {
        return std::nullopt;
    }
    std::vector<double> numbers;
    for (const char16_t* key : keys) {
        const PlistValue* value = entries.find(QStringView(key));
        if (const auto* real = value ? value->get<double>() : nullptr; real && std::isfinite(*real)) {
            numbers.push_back(*real);
        } else if (const auto* integer = value ? value->get<std::int64_t>() : nullptr) {
            numbers.push_back(static_cast<double>(*integer));
        } else {
            invalid("a component is missing or not a finite number");
        }
    }
    return numbers;
}

// What a value object of a kind not read here holds: its type code and its keys.
std::string heldKind(const PlistDictionary& entries)
{
    std::string text;
    const PlistValue* special = entries.find(u"NS.special");
    if (const auto* code = special ? special->get<std::int64_t>() : nullptr) {
        text = "type code " + std::to_string(*code);
    } else {
        text = "no type code";
    }
    std::string keys;
    int named = 0;
    for (const auto& entry : entries.entries()) {
        const QString& key = entry.first;
        if (key == u"NS.special" || key == u"$class") {
            continue;
        }
        if (++named > 8) {
            keys += ", ...";
            break;
        }
        keys += (keys.empty() ? "" : ", ") + key.left(100).toStdString();
    }
    return text + (keys.empty() ? ", no entries" : "; entries " + keys);
}

} // namespace

PlistDictionary valueBoxEntries(const ValueBox& box, const std::function<PlistUid(const QString&)>& writeText)
{
    PlistDictionary entries;
    const auto put = [&](std::int64_t code, const QString& key, const QString& text) {
        entries.insert(QStringLiteral("NS.special"), PlistValue(code));
        entries.insert(key, PlistValue(writeText(text)));
    };
    if (const auto* point = std::get_if<QPointF>(&box.value)) {
        put(pointCode, QStringLiteral("NS.pointval"), pointText(*point));
    } else if (const auto* size = std::get_if<QSizeF>(&box.value)) {
        put(sizeCode, QStringLiteral("NS.sizeval"), sizeText(*size));
    } else if (const auto* rect = std::get_if<QRectF>(&box.value)) {
        put(rectCode, QStringLiteral("NS.rectval"), rectText(*rect));
    } else if (const auto* insets = std::get_if<geometry::EdgeInsets>(&box.value)) {
        put(edgeInsetsCode, QStringLiteral("NS.edgeval"),
            formatNumbers({ insets->top, insets->left, insets->bottom, insets->right }));
    } else if (const auto* offset = std::get_if<geometry::Offset>(&box.value)) {
        put(offsetCode, QStringLiteral("NS.offset"), formatNumbers({ offset->horizontal, offset->vertical }));
    } else {
        const auto& transform = std::get<QTransform>(box.value);
        if (!transform.isAffine()) {
            throw ArchiveException(ArchiveError::encodingFailed, "a projective transform cannot be archived");
        }
        put(transformCode, QStringLiteral("NS.atval"),
            formatNumbers(
                { transform.m11(), transform.m12(), transform.m21(), transform.m22(), transform.dx(), transform.dy() },
                false, '[', ']'));
    }
    return entries;
}

ValueBox valueBoxFromEntries(
    const PlistDictionary& entries, const std::function<std::optional<QString>(const PlistValue&)>& readText)
{
    // The key a value is stored under tells its kind; the type code is not needed to read it.
    if (const auto v = textNumbers(entries, u"NS.pointval", 2, readText)) {
        return { QPointF((*v)[0], (*v)[1]) };
    }
    if (const auto v = textNumbers(entries, u"NS.sizeval", 2, readText)) {
        return { QSizeF((*v)[0], (*v)[1]) };
    }
    if (const auto v = textNumbers(entries, u"NS.rectval", 4, readText)) {
        return { QRectF((*v)[0], (*v)[1], (*v)[2], (*v)[3]) };
    }
    auto v = textNumbers(entries, u"NS.edgeval", 4, readText);
    if (!v) {
        v = componentNumbers(
            entries, { u"NS.edgeval.top", u"NS.edgeval.left", u"NS.edgeval.bottom", u"NS.edgeval.right" });
    }
    if (v) {
        return { geometry::EdgeInsets { (*v)[0], (*v)[1], (*v)[2], (*v)[3] } };
    }
    v = textNumbers(entries, u"NS.offset", 2, readText);
    if (!v) {
        v = componentNumbers(entries, { u"NS.offset.h", u"NS.offset.v" });
    }
    if (v) {
        return { geometry::Offset { (*v)[0], (*v)[1] } };
    }
    v = textNumbers(entries, u"NS.atval", 6, readText);
    if (!v) {
        v = componentNumbers(
            entries, { u"NS.atval.a", u"NS.atval.b", u"NS.atval.c", u"NS.atval.d", u"NS.atval.tx", u"NS.atval.ty" });
    }
    if (v) {
        return { QTransform((*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4], (*v)[5]) };
    }
    throw ArchiveException(
        ArchiveError::invalidObject, "value object of an unsupported kind (" + heldKind(entries) + ")");
}

} // namespace platform::archive::detail
