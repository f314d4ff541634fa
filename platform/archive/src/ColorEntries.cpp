#include "ColorEntries.hpp"

#include "GeometryText.hpp"

#include <platform/archive/ArchiveError.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace platform::archive::detail {
namespace {

constexpr std::int64_t deviceRgbSpace = 2;

[[noreturn]] void invalid(const std::string& detail)
{
    throw ArchiveException(ArchiveError::invalidObject, "damaged colour object: " + detail);
}

std::optional<double> component(const PlistDictionary& entries, QStringView key)
{
    const PlistValue* value = entries.find(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto* real = value->get<double>()) {
        return *real;
    }
    if (const auto* integer = value->get<std::int64_t>()) {
        return static_cast<double>(*integer);
    }
    invalid("component is not a number");
}

double required(const PlistDictionary& entries, QStringView key)
{
    const auto value = component(entries, key);
    if (!value) {
        invalid("a component is missing");
    }
    return *value;
}

// "0.5 0.25 1" with an optional alpha, as the older text form stores components (NUL-terminated).
std::optional<std::vector<double>> textComponents(
    const PlistDictionary& entries, QStringView key, std::size_t without, std::size_t with)
{
    const PlistValue* value = entries.find(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    const auto* bytes = value->get<QByteArray>();
    if (bytes == nullptr) {
        invalid("text components are not data");
    }
    QByteArray text = *bytes;
    const auto nul = text.indexOf('\0');
    if (nul >= 0) {
        text.truncate(nul);
    }
    const QString spaced = QString::fromLatin1(text).simplified();
    if (auto values = parseNumbers(spaced, with)) {
        return values;
    }
    if (auto values = parseNumbers(spaced, without)) {
        values->push_back(1.0);
        return values;
    }
    invalid("text components cannot be read");
}

QColor makeColor(double red, double green, double blue, double alpha)
{
    for (const double value : { red, green, blue, alpha }) {
        if (!std::isfinite(value)) {
            invalid("a component is not finite");
        }
    }
    // Opacity has no meaning outside 0 to 1; the components may lie outside it (extended range).
    return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
        static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

QByteArray rgbText(const std::array<float, 4>& rgba)
{
    QString text = formatNumber(rgba[0]) + u' ' + formatNumber(rgba[1]) + u' ' + formatNumber(rgba[2]);
    if (rgba[3] != 1.0f) {
        text += u' ' + formatNumber(rgba[3]);
    }
    QByteArray bytes = text.toLatin1();
    bytes.append('\0');
    return bytes;
}

} // namespace

PlistDictionary colorEntries(const QColor& color)
{
    if (!color.isValid()) {
        throw ArchiveException(ArchiveError::encodingFailed, "an invalid colour cannot be archived");
    }
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
    color.getRgbF(&red, &green, &blue, &alpha);
    // Components go out at the precision the colour holds them, so the text form stays short.
    const std::array<float, 4> rgba { red, green, blue, alpha };
    PlistDictionary entries;
    entries.insert(QStringLiteral("UIColorComponentCount"), PlistValue(4));
    entries.insert(QStringLiteral("UIRed"), PlistValue(double { rgba[0] }));
    entries.insert(QStringLiteral("UIGreen"), PlistValue(double { rgba[1] }));
    entries.insert(QStringLiteral("UIBlue"), PlistValue(double { rgba[2] }));
    entries.insert(QStringLiteral("UIAlpha"), PlistValue(double { rgba[3] }));
    entries.insert(QStringLiteral("NSRGB"), PlistValue(rgbText(rgba)));
    entries.insert(QStringLiteral("NSColorSpace"), PlistValue(deviceRgbSpace));
    return entries;
}

QColor colorFromEntries(const PlistDictionary& entries)
{
    if (entries.find(u"UIRed") != nullptr) {
        return makeColor(required(entries, u"UIRed"), required(entries, u"UIGreen"), required(entries, u"UIBlue"),
            required(entries, u"UIAlpha"));
    }
    if (entries.find(u"UIWhite") != nullptr) {
        const double white = required(entries, u"UIWhite");
        return makeColor(white, white, white, required(entries, u"UIAlpha"));
    }
    if (const auto rgb = textComponents(entries, u"NSRGB", 3, 4)) {
        return makeColor((*rgb)[0], (*rgb)[1], (*rgb)[2], (*rgb)[3]);
    }
    if (const auto white = textComponents(entries, u"NSWhite", 1, 2)) {
        return makeColor((*white)[0], (*white)[0], (*white)[0], (*white)[1]);
    }
    invalid("no components");
}

} // namespace platform::archive::detail
