#include <platform/ui/Appearance.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPalette>

namespace platform::ui {

namespace {

// Names come from code, but a name must never reach outside the asset folders.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

// Colour files hold one short line; anything longer is not a colour.
constexpr qint64 maximumColorFileSize = 256;

// The paths a named asset of a kind ("colors", "images") may have: the search path first (the application or
// a test points it somewhere), then every module's resource folder (":/Libraries_<Module>/<kind>/").
QStringList candidatePaths(const char* kind, const QString& fileName)
{
    QStringList paths { QLatin1String(kind) + QLatin1Char(':') + fileName };
    // Filtered by hand: a name filter compiles a pattern on every call, and colours are looked up while painting.
    const QStringList entries = QDir(QStringLiteral(":/")).entryList(QDir::Dirs, QDir::Name);
    for (const QString& module : entries) {
        if (!module.startsWith(QLatin1String("Libraries_"))) {
            continue;
        }
        paths.append(
            QStringLiteral(":/") + module + QLatin1Char('/') + QLatin1String(kind) + QLatin1Char('/') + fileName);
    }
    return paths;
}

} // namespace

std::optional<QColor> namedColor(const QString& name)
{
    return namedColor(name, currentAppearance());
}

std::optional<QColor> namedColor(const QString& name, Appearance appearance)
{
    if (!isPlainName(name)) {
        return std::nullopt;
    }
    for (const QString& path : candidatePaths("colors", name)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        if (file.size() > maximumColorFileSize) {
            return std::nullopt;
        }
        const QStringList values = QString::fromUtf8(file.read(maximumColorFileSize))
                                       .simplified()
                                       .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (values.isEmpty() || values.size() > 2) {
            return std::nullopt;
        }
        const QString& chosen = appearance == Appearance::dark && values.size() == 2 ? values.at(1) : values.at(0);
        const QColor color = QColor::fromString(chosen);
        if (!color.isValid() || !QColor::fromString(values.back()).isValid()) {
            return std::nullopt;
        }
        return color;
    }
    return std::nullopt;
}

Appearance appearanceOf(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? Appearance::dark : Appearance::light;
}

Appearance currentAppearance()
{
    return appearanceOf(QApplication::palette());
}

QImage namedImage(const QString& name)
{
    if (!isPlainName(name)) {
        return {};
    }
    for (const QString& suffix : { QString(), QStringLiteral(".svg"), QStringLiteral(".png") }) {
        for (const QString& path : candidatePaths("images", name + suffix)) {
            if (!QFile::exists(path)) {
                continue;
            }
            QImageReader reader(path);
            const QImage image = reader.read();
            if (!image.isNull()) {
                return image;
            }
        }
    }
    return {};
}

} // namespace platform::ui
