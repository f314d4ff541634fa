#include <GalleryView/GalleryFilter.hpp>

#include <QRegularExpression>

namespace gallery_view {

namespace {

QStringList words(const QString& text)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s"), QRegularExpression::UseUnicodePropertiesOption);
    return text.toLower().split(whiteSpace, Qt::SkipEmptyParts);
}

} // namespace

QSet<QString> searchWords(const std::optional<QString>& searchString)
{
    if (!searchString) {
        return {};
    }
    const QStringList list = words(*searchString);
    return QSet<QString>(list.begin(), list.end());
}

bool isExcludedByFilter(const model::GalleryDocument& document, const QSet<QString>& searchWords)
{
    if (searchWords.isEmpty()) {
        return false;
    }
    if (!document.tags) {
        return true;
    }
    const QStringList tagWords = words(*document.tags);
    return std::none_of(
        tagWords.begin(), tagWords.end(), [&searchWords](const QString& word) { return searchWords.contains(word); });
}

} // namespace gallery_view
