#include <TutorialView/TutorialBookState.hpp>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tutorial_view {

QString rawValue(TutorialAssetType type)
{
    return type == TutorialAssetType::image ? QStringLiteral("image") : QStringLiteral("video");
}

std::optional<TutorialAssetType> tutorialAssetType(const QString& rawValue)
{
    if (rawValue == QLatin1String("image")) {
        return TutorialAssetType::image;
    }
    if (rawValue == QLatin1String("video")) {
        return TutorialAssetType::video;
    }
    return std::nullopt;
}

std::string describe(TutorialBookStateError error)
{
    return error == TutorialBookStateError::tutorialKeyNotFound ? "the book has no key" : "the book has no pages";
}

std::string describe(TutorialPageStateError error)
{
    switch (error) {
    case TutorialPageStateError::assetNotFound:
        return "a page has no asset";
    case TutorialPageStateError::assetSizeNotFound:
        return "a page has no asset size";
    case TutorialPageStateError::idNotFound:
        return "a page has no id";
    }
    return "page error";
}

namespace {

// An array of exactly `count` numbers.
std::optional<std::vector<double>> numbers(const QJsonValue& value, qsizetype count)
{
    if (!value.isArray() || value.toArray().size() != count) {
        return std::nullopt;
    }
    std::vector<double> result;
    for (const auto& element : value.toArray()) {
        if (!element.isDouble()) {
            return std::nullopt;
        }
        result.push_back(element.toDouble());
    }
    return result;
}

std::optional<QString> text(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

TutorialPageState TutorialPageState::fromDictionary(const QJsonObject& dictionary)
{
    TutorialPageState page;
    const auto id = text(dictionary, "id");
    if (!id) {
        throw TutorialPageStateException(TutorialPageStateError::idNotFound);
    }
    page.id = *id;
    const auto size = numbers(dictionary.value(QLatin1String("assetSize")), 2);
    if (!size) {
        throw TutorialPageStateException(TutorialPageStateError::assetSizeNotFound);
    }
    page.assetSize = QSizeF((*size)[0], (*size)[1]);
    const auto type = text(dictionary, "assetType");
    const auto kind = type ? tutorialAssetType(*type) : std::nullopt;
    if (!kind) {
        throw TutorialPageStateException(TutorialPageStateError::assetNotFound);
    }
    page.assetType = *kind;
    const auto filename = text(dictionary, "assetFilename");
    if (!filename) {
        throw TutorialPageStateException(TutorialPageStateError::assetNotFound);
    }
    page.assetFilename = *filename;
    if (const auto crop = numbers(dictionary.value(QLatin1String("cropRect")), 4)) {
        page.cropRect = QRectF((*crop)[0], (*crop)[1], (*crop)[2], (*crop)[3]);
    }
    page.body = text(dictionary, "body");
    page.title = text(dictionary, "title");
    return page;
}

bool operator==(const TutorialPageState& a, const TutorialPageState& b)
{
    // Rectangles and sizes compared exactly, not with Qt's fuzzy equality.
    const auto sameRect = [](const std::optional<QRectF>& x, const std::optional<QRectF>& y) {
        return x.has_value() == y.has_value()
            && (!x || (x->x() == y->x() && x->y() == y->y() && x->width() == y->width() && x->height() == y->height()));
    };
    return a.id == b.id && a.assetFilename == b.assetFilename && a.assetSize.width() == b.assetSize.width()
        && a.assetSize.height() == b.assetSize.height() && a.assetType == b.assetType
        && sameRect(a.cropRect, b.cropRect) && a.body == b.body && a.title == b.title;
}

TutorialBookState TutorialBookState::fromDictionary(const QJsonObject& dictionary)
{
    TutorialBookState book;
    const auto key = text(dictionary, "tutorialKey");
    if (!key) {
        throw TutorialBookStateException(TutorialBookStateError::tutorialKeyNotFound);
    }
    book.tutorialKey = *key;
    const QJsonValue pages = dictionary.value(QLatin1String("pages"));
    if (!pages.isArray()) {
        throw TutorialBookStateException(TutorialBookStateError::pagesNotFound);
    }
    for (const auto& page : pages.toArray()) {
        if (!page.isObject()) {
            throw TutorialBookStateException(TutorialBookStateError::pagesNotFound);
        }
    }
    for (const auto& page : pages.toArray()) {
        book.pageStates.push_back(TutorialPageState::fromDictionary(page.toObject()));
    }
    int index = 0;
    const QJsonValue current = dictionary.value(QLatin1String("currentPageIndex"));
    if (current.isDouble()) {
        const double number = current.toDouble();
        // Past the last page is the last page, however far past.
        if (std::floor(number) == number && number >= 1) {
            index = static_cast<int>(std::min(number, static_cast<double>(std::numeric_limits<int>::max())));
        }
    }
    book.title = text(dictionary, "title").value_or(QStringLiteral("Untitled"));
    book.currentPageIndex = std::min(static_cast<int>(book.pageStates.size()) - 1, index);
    return book;
}

std::optional<TutorialBookState> TutorialBookState::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    try {
        return fromDictionary(document.object());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

TutorialBookState TutorialBookState::settingCurrentPageIndex(int index) const
{
    TutorialBookState copy = *this;
    copy.currentPageIndex = index;
    return copy;
}

} // namespace tutorial_view
