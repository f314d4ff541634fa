#include <platform/ui/Appearance.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPalette>
#include <QRegularExpression>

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
    QFile file(QStringLiteral("colors:") + name);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumColorFileSize) {
        return std::nullopt;
    }
    const QStringList values = QString::fromUtf8(file.read(maximumColorFileSize))
                                   .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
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

Appearance appearanceOf(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? Appearance::dark : Appearance::light;
}

Appearance currentAppearance()
{
    return appearanceOf(QApplication::palette());
}

void addAssetFolder(const QString& folder)
{
    for (const char* kind : { "colors", "images" }) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(kind);
        QStringList paths = QDir::searchPaths(QLatin1String(kind));
        if (!paths.contains(path)) {
            paths.append(path);
            QDir::setSearchPaths(QLatin1String(kind), paths);
        }
    }
}

QImage namedImage(const QString& name)
{
    if (!isPlainName(name)) {
        return {};
    }
    for (const QString& suffix : { QString(), QStringLiteral(".svg"), QStringLiteral(".png") }) {
        const QString path = QStringLiteral("images:") + name + suffix;
        if (!QFile::exists(path)) {
            continue;
        }
        QImageReader reader(path);
        const QImage image = reader.read();
        if (!image.isNull()) {
            return image;
        }
    }
    return {};
}

} // namespace platform::ui
