#include <Text/CommonFonts.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <map>

namespace text {

std::string describe(CommonFontsError error)
{
    switch (error) {
    case CommonFontsError::nilFontCollection:
        return "CommonFontsError.nilFontCollection";
    case CommonFontsError::nilFontDescriptors:
        return "CommonFontsError.nilFontDescriptors";
    }
    return "CommonFontsError";
}

std::optional<std::vector<QFont>> installedFontDescriptors()
{
    std::vector<QFont> descriptors;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family)) {
            continue;
        }
        for (const QString& style : QFontDatabase::styles(family)) {
            QFont face(family);
            face.setStyleName(style);
            descriptors.push_back(face);
        }
    }
    if (descriptors.empty()) {
        return std::nullopt;
    }
    return descriptors;
}

namespace {

bool ascendingIgnoringCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// "a before b only when both have a style name" orders nothing across an unnamed face: each run of named faces
// between unnamed ones is sorted on its own.
void sortByStyleName(std::vector<QFont>& faces)
{
    auto start = faces.begin();
    while (start != faces.end()) {
        start = std::find_if(start, faces.end(), [](const QFont& face) { return !face.styleName().isEmpty(); });
        const auto end
            = std::find_if(start, faces.end(), [](const QFont& face) { return face.styleName().isEmpty(); });
        std::stable_sort(start, end,
            [](const QFont& a, const QFont& b) { return ascendingIgnoringCase(a.styleName(), b.styleName()); });
        start = end;
    }
}

} // namespace

FontFamilyList familyNamesAndDescriptors(const std::vector<QFont>& descriptors)
{
    FontFamilyList families;
    std::map<QString, std::size_t> indexOfFamily;
    for (const QFont& descriptor : descriptors) {
        const QString family = descriptor.family();
        if (family.isEmpty()) {
            continue;
        }
        const auto [found, isNew] = indexOfFamily.try_emplace(family, families.size());
        if (isNew) {
            families.push_back({ family, {} });
        }
        families[found->second].descriptors.push_back(descriptor);
    }
    for (auto& family : families) {
        sortByStyleName(family.descriptors);
    }
    std::stable_sort(families.begin(), families.end(),
        [](const FontFamilyNameAndDescriptors& a, const FontFamilyNameAndDescriptors& b) {
            return ascendingIgnoringCase(a.familyName, b.familyName);
        });
    return families;
}

CommonFonts& CommonFonts::shared()
{
    static const std::shared_ptr<CommonFonts> instance = std::make_shared<CommonFonts>(installedFontDescriptors);
    return *instance;
}

CommonFonts::CommonFonts(FontCollection collection)
    : collection_(std::move(collection))
{
}

platform::async::Promise<FontFamilyList> CommonFonts::loadFontFamilyNamesAndDescriptors()
{
    if (_fontFamilyNamesAndDescriptors) {
        return platform::async::Promise<FontFamilyList>::resolved(*_fontFamilyNamesAndDescriptors);
    }
    auto [promise, resolver] = platform::async::Promise<FontFamilyList>::pending();
    platform::async::globalQueue().async(
        [weakSelf = weak_from_this(), collection = collection_, resolver = std::move(resolver)] {
            const std::optional<std::vector<QFont>> descriptors = collection();
            if (!descriptors) {
                resolver.reject(CommonFontsException(CommonFontsError::nilFontDescriptors));
                return;
            }
            FontFamilyList list = familyNamesAndDescriptors(*descriptors);
            platform::async::MainQueue::async([weakSelf, list = std::move(list), resolver] {
                if (const auto self = weakSelf.lock()) {
                    self->_fontFamilyNamesAndDescriptors = list;
                }
                resolver.fulfill(list);
            });
        });
    return promise;
}

} // namespace text
