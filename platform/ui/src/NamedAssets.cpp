#include <platform/ui/NamedAssets.hpp>

#include <QFile>
#include <QImageReader>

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
    if (!isPlainName(name)) {
        return std::nullopt;
    }
    QFile file(QStringLiteral("colors:") + name);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumColorFileSize) {
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(file.read(maximumColorFileSize)).trimmed();
    const QColor color = QColor::fromString(text);
    if (!color.isValid()) {
        return std::nullopt;
    }
    return color;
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
