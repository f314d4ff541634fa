#pragma once

#include <platform/errors/CodedException.hpp>

#include <QJsonObject>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tutorial_view {

enum class TutorialAssetType { image, video };
[[nodiscard]] QString rawValue(TutorialAssetType type);
[[nodiscard]] std::optional<TutorialAssetType> tutorialAssetType(const QString& rawValue);

enum class TutorialBookStateError { tutorialKeyNotFound, pagesNotFound };
enum class TutorialPageStateError { assetNotFound, assetSizeNotFound, idNotFound };
[[nodiscard]] std::string describe(TutorialBookStateError error);
[[nodiscard]] std::string describe(TutorialPageStateError error);
using TutorialBookStateException = platform::errors::CodedException<TutorialBookStateError>;
using TutorialPageStateException = platform::errors::CodedException<TutorialPageStateError>;

// One page of a book: a picture or a looping video (its file and size), the part of it to show, a title and
// a text.
struct TutorialPageState {
    QString id;
    QString assetFilename;
    QSizeF assetSize;
    TutorialAssetType assetType = TutorialAssetType::image;
    std::optional<QRectF> cropRect;
    std::optional<QString> body;
    std::optional<QString> title;

    // Throws TutorialPageStateException for a page without id, size or asset.
    [[nodiscard]] static TutorialPageState fromDictionary(const QJsonObject& dictionary);

    friend bool operator==(const TutorialPageState& a, const TutorialPageState& b);
};

// A book of pages as its file describes it, with the page it opens at.
struct TutorialBookState {
    QString tutorialKey;
    std::vector<TutorialPageState> pageStates;
    // 0 to count - 1; -1 only without pages.
    int currentPageIndex = -1;
    QString title;

    // Throws TutorialBookStateException or, from a page, TutorialPageStateException; no partial book.
    [[nodiscard]] static TutorialBookState fromDictionary(const QJsonObject& dictionary);
    // The shipped what's-new book, or none when it cannot be read.
    [[nodiscard]] static std::optional<TutorialBookState> read(const QString& path);

    [[nodiscard]] TutorialBookState settingCurrentPageIndex(int index) const;

    friend bool operator==(const TutorialBookState&, const TutorialBookState&) = default;
};

} // namespace tutorial_view
