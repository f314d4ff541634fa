#include <Common/ImageRequestIDWrapper.hpp>
#include <Common/LocalizedString.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <unordered_set>

using namespace common;

TEST(UtilitiesImageRequestIDWrapper, IdentityIsTheUuidNotTheRequest)
{
    const auto first = std::make_shared<ImageRequestIDWrapper>();
    const auto second = std::make_shared<ImageRequestIDWrapper>();
    EXPECT_EQ(first->imageRequestID(), 0);
    EXPECT_FALSE(*first == *second); // same request identifier 0, different handles

    std::unordered_set<ImageRequestIDWrapperPtr, ImageRequestIDWrapperHash, ImageRequestIDWrapperEqual> handles { first,
        second };
    const std::uint64_t before = platform::hashing::hashOf(*first);
    first->setImageRequestID(42);
    EXPECT_EQ(platform::hashing::hashOf(*first), before);
    EXPECT_TRUE(*first == *first);
    EXPECT_EQ(handles.count(first), 1u);
    EXPECT_EQ(handles.size(), 2u);
    EXPECT_EQ(first->imageRequestID(), 42);
    EXPECT_EQ(handles.count(nullptr), 0u);
}

namespace {

// A translator with one entry in the default table.
class OneEntryTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (QByteArray(context) == "Localizable" && QByteArray(sourceText) == "Done") {
            return QStringLiteral("Fertig");
        }
        return {};
    }
};

} // namespace

TEST(UtilitiesLocalizedString, TranslatesOrFallsBackToTheKey)
{
    EXPECT_EQ(localizedString("Done"), "Done");
    EXPECT_EQ(localizedString("Überall"), "Überall");

    OneEntryTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    EXPECT_EQ(localizedString("Done"), "Fertig");
    EXPECT_EQ(localizedString("Done", "title of the button that ends editing"), "Fertig");
    EXPECT_EQ(localizedString("Missing"), "Missing");
    QCoreApplication::removeTranslator(&translator);
}
