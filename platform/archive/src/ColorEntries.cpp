#include "ColorEntries.hpp"

#include "EntryKinds.hpp"
#include "GeometryText.hpp"

#include <platform/archive/ArchiveError.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace platform::archive::detail {
namespace {

constexpr std::int64_t deviceRgbSpace = 2;

[[noreturn]] void invalid(const std::string& detail)
{
    throw ArchiveException(ArchiveError::invalidObject, "damaged colour object: " + detail);
}

std::optional<double> number(const PlistDictionary& entries, const QString& key)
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
    invalid("\"" + key.toStdString() + "\" is " + kindName(*value) + ", not a number");
}

// A component under its exact "-Double" key when there is one, else under its 32-bit key.
std::optional<double> component(const PlistDictionary& entries, QStringView key)
{
    if (auto exact = number(entries, key.toString() + QStringLiteral("-Double"))) {
        return exact;
    }
    return number(entries, key.toString());
}

double required(const PlistDictionary& entries, QStringView key)
{
    const auto value = component(entries, key);
    if (!value) {
        invalid("\"" + key.toString().toStdString() + "\" is missing");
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

ArchivedColor makeColor(double red, double green, double blue, double alpha)
{
    for (const double value : { red, green, blue, alpha }) {
        if (!std::isfinite(value)) {
            invalid("a component is not finite");
        }
    }
    // Opacity has no meaning outside 0 to 1; the components may lie outside it (extended range).
    return { red, green, blue, std::clamp(alpha, 0.0, 1.0) };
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

PlistDictionary colorEntries(const ArchivedColor& color)
{
    const std::array<double, 4> exact { color.red, color.green, color.blue, color.alpha };
    if (!std::all_of(exact.begin(), exact.end(), [](double value) { return std::isfinite(value); })) {
        throw ArchiveException(ArchiveError::encodingFailed, "a colour without finite components cannot be archived");
    }
    // The 32-bit forms, as readers that know no other take them; a component beyond a 32-bit float's range
    // is kept at its largest value there (the exact form keeps it).
    std::array<float, 4> rgba {};
    std::transform(exact.begin(), exact.end(), rgba.begin(), [](double value) {
        constexpr double largest = std::numeric_limits<float>::max();
        return static_cast<float>(std::clamp(value, -largest, largest));
    });
    PlistDictionary entries;
    entries.insert(QStringLiteral("UIColorComponentCount"), PlistValue(4));
    entries.insert(QStringLiteral("UIRed"), PlistValue(double { rgba[0] }));
    entries.insert(QStringLiteral("UIGreen"), PlistValue(double { rgba[1] }));
    entries.insert(QStringLiteral("UIBlue"), PlistValue(double { rgba[2] }));
    entries.insert(QStringLiteral("UIAlpha"), PlistValue(double { rgba[3] }));
    entries.insert(QStringLiteral("UIRed-Double"), PlistValue(exact[0]));
    entries.insert(QStringLiteral("UIGreen-Double"), PlistValue(exact[1]));
    entries.insert(QStringLiteral("UIBlue-Double"), PlistValue(exact[2]));
    entries.insert(QStringLiteral("UIAlpha-Double"), PlistValue(exact[3]));
    entries.insert(QStringLiteral("NSRGB"), PlistValue(rgbText(rgba)));
    entries.insert(QStringLiteral("NSColorSpace"), PlistValue(deviceRgbSpace));
    return entries;
}

ArchivedColor colorFromEntries(const PlistDictionary& entries)
{
    if (component(entries, u"UIRed")) {
        return makeColor(required(entries, u"UIRed"), required(entries, u"UIGreen"), required(entries, u"UIBlue"),
            required(entries, u"UIAlpha"));
    }
    if (component(entries, u"UIWhite")) {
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
