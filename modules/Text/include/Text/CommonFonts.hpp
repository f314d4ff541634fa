#pragma once

#include <platform/async/Promise.hpp>
#include <platform/errors/CodedException.hpp>

#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace text {

// One installed font family and the descriptors of its faces (family and style name each).
struct FontFamilyNameAndDescriptors {
    QString familyName;
    std::vector<QFont> descriptors;

    friend bool operator==(const FontFamilyNameAndDescriptors&, const FontFamilyNameAndDescriptors&) = default;
};
using FontFamilyList = std::vector<FontFamilyNameAndDescriptors>;

enum class CommonFontsError {
    // Declared for completeness: the font database always answers.
    nilFontCollection,
    // The font database listed no faces.
    nilFontDescriptors,
};

std::string describe(CommonFontsError error);

using CommonFontsException = platform::errors::CodedException<CommonFontsError>;

// Every face the font database has, as a descriptor of its family and style name; none when it lists none.
// Safe on any thread.
using FontCollection = std::function<std::optional<std::vector<QFont>>()>;
[[nodiscard]] std::optional<std::vector<QFont>> installedFontDescriptors();

// Faces grouped by family name in the order the families first occur (faces without a family are left out),
// the families sorted by name and each family's faces by style name, both case-insensitively and stably.
// Faces without a style name keep their places; the named ones between them are sorted among themselves.
[[nodiscard]] FontFamilyList familyNamesAndDescriptors(const std::vector<QFont>& descriptors);

// The installed font families for the font pickers, listed once per process: the first request builds the list
// on a background queue, later ones take it from the cache.
class CommonFonts : public std::enable_shared_from_this<CommonFonts> {
public:
    static CommonFonts& shared();

    // Use shared(); tests make their own over a collection of their own.
    explicit CommonFonts(FontCollection collection);

    // Fulfilled on the main queue with the list (at once from the cache), or rejected with nilFontDescriptors.
    // Main thread.
    [[nodiscard]] platform::async::Promise<FontFamilyList> loadFontFamilyNamesAndDescriptors();

    // The cached list; none until a build has succeeded. Main thread.
    [[nodiscard]] const std::optional<FontFamilyList>& cachedFontFamilyNamesAndDescriptors() const
    {
        return _fontFamilyNamesAndDescriptors;
    }

private:
    FontCollection collection_;
    // Written on the main queue only, just before the list is handed over.
    std::optional<FontFamilyList> _fontFamilyNamesAndDescriptors;
};

} // namespace text
