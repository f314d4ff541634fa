#include <Common/ChromaFilter.hpp>

#include <gtest/gtest.h>

#include <cmath>

using common::ChromaFilter;
using common::ChromaFilterError;
using common::ChromaFilterException;

namespace {

ChromaFilter defaultFilter()
{
    return ChromaFilter(true, QColor::fromRgbF(0, 1, 0, 1), 0.4f, 0.1f);
}

ChromaFilterError readError(const ChromaFilter::Dictionary& dictionary)
{
    try {
        (void)ChromaFilter::fromDictionary(dictionary);
    } catch (const ChromaFilterException& e) {
        return e.code();
    }
    ADD_FAILURE() << "reading succeeded";
    return ChromaFilterError::nilEnabled;
}

} // namespace

TEST(ChromaFilterTest, MasksFollowTheKeyColour)
{
    struct Case {
        const char* name;
        QColor key;
        float cr;
        float cb;
        float tolerance;
    };
    const Case cases[] = {
        { "green", QColor::fromRgbF(0, 1, 0, 1), -0.418687582f, -0.331264108f, 0.0f },
        { "black", QColor::fromRgbF(0, 0, 0, 1), 0.0f, 0.0f, 0.0f },
        { "white", QColor::fromRgbF(1, 1, 1, 1), 0.0f, 0.0f, 1e-7f },
        { "invalid colour reads as black", QColor(), 0.0f, 0.0f, 0.0f },
    };
    for (const Case& c : cases) {
        const ChromaFilter filter(true, c.key, 0.4f, 0.1f);
        EXPECT_NEAR(filter.maskCr(), c.cr, c.tolerance) << c.name;
        EXPECT_NEAR(filter.maskCb(), c.cb, c.tolerance) << c.name;
    }
    EXPECT_EQ(defaultFilter().maskCr(), -0.418687582f);
    EXPECT_EQ(defaultFilter().maskCb(), -0.331264108f);
}

TEST(ChromaFilterTest, SettingOperationsReplaceOneFieldAndRederiveMasks)
{
    const ChromaFilter filter = defaultFilter();
    const ChromaFilter red = filter.settingChromaColor(QColor::fromRgbF(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(red.maskCr(), 0.5f);
    EXPECT_FLOAT_EQ(red.maskCb(), -0.168735892f);
    EXPECT_EQ(red.threshold(), 0.4f);

    const ChromaFilter disabled = filter.settingEnabled(false);
    EXPECT_FALSE(disabled.enabled());
    EXPECT_EQ(disabled.maskCr(), filter.maskCr());
    const ChromaFilter looser = filter.settingThreshold(0.7f);
    EXPECT_EQ(looser.threshold(), 0.7f);
    EXPECT_EQ(looser.maskCb(), filter.maskCb());
    EXPECT_EQ(looser.smoothing(), filter.smoothing());
}

TEST(ChromaFilterTest, DictionaryFormRoundTrips)
{
    const ChromaFilter plain = defaultFilter();
    const ChromaFilter withOutput(false, QColor::fromRgbF(0, 0, 1, 1), QColor::fromRgbF(1, 1, 1, 0.5), 0.25f, 0.05f);
    for (const ChromaFilter& filter : { plain, withOutput }) {
        const auto dictionary = filter.dictionaryRepresentation();
        EXPECT_EQ(dictionary.size(), filter.outputColor() ? 5u : 4u);
        EXPECT_FALSE(dictionary.contains(QStringLiteral("maskCr")));
        const ChromaFilter read = ChromaFilter::fromDictionary(dictionary);
        EXPECT_EQ(read, filter);
        EXPECT_EQ(read.maskCr(), filter.maskCr());
        EXPECT_EQ(read.maskCb(), filter.maskCb());
    }
}

TEST(ChromaFilterTest, DictionaryReaderReportsTheFirstMissingValue)
{
    EXPECT_EQ(readError({}), ChromaFilterError::nilEnabled);

    auto dictionary = defaultFilter().dictionaryRepresentation();
    dictionary.erase(QStringLiteral("chromaColor"));
    dictionary.erase(QStringLiteral("threshold"));
    EXPECT_EQ(readError(dictionary), ChromaFilterError::nilChromaColor);

    auto textThreshold = defaultFilter().dictionaryRepresentation();
    textThreshold[QStringLiteral("threshold")] = QStringLiteral("0.4");
    EXPECT_EQ(readError(textThreshold), ChromaFilterError::nilThreshold);

    auto noSmoothing = defaultFilter().dictionaryRepresentation();
    noSmoothing.erase(QStringLiteral("smoothing"));
    EXPECT_EQ(readError(noSmoothing), ChromaFilterError::nilSmoothing);

    auto numberEnabled = defaultFilter().dictionaryRepresentation();
    numberEnabled[QStringLiteral("enabled")] = 1;
    EXPECT_EQ(readError(numberEnabled), ChromaFilterError::nilEnabled);
}

TEST(ChromaFilterTest, DictionaryReaderToleratesOddOutputColourAndExtraKeys)
{
    auto dictionary = defaultFilter().dictionaryRepresentation();
    dictionary[QStringLiteral("outputColor")] = 3;
    dictionary[QStringLiteral("unrelated")] = QStringLiteral("x");
    dictionary[QStringLiteral("smoothing")] = 0.5; // a double that is exactly a float
    const ChromaFilter read = ChromaFilter::fromDictionary(dictionary);
    EXPECT_FALSE(read.outputColor().has_value());
    EXPECT_EQ(read.smoothing(), 0.5f);

    dictionary[QStringLiteral("smoothing")] = 0.1; // not representable as a float
    EXPECT_EQ(readError(dictionary), ChromaFilterError::nilSmoothing);
}

TEST(ChromaFilterTest, EqualityAndHashing)
{
    const ChromaFilter a = defaultFilter();
    const ChromaFilter withOutput(true, QColor::fromRgbF(0, 1, 0, 1), QColor(Qt::red), 0.4f, 0.1f);
    EXPECT_NE(a, withOutput);
    EXPECT_NE(platform::hashing::hashOf(a), platform::hashing::hashOf(withOutput));
    EXPECT_EQ(a, defaultFilter());
    EXPECT_EQ(platform::hashing::hashOf(a), platform::hashing::hashOf(defaultFilter()));

    const ChromaFilter positiveZero(true, QColor(Qt::green), 0.0f, 0.1f);
    const ChromaFilter negativeZero(true, QColor(Qt::green), -0.0f, 0.1f);
    EXPECT_EQ(positiveZero, negativeZero);
    EXPECT_EQ(platform::hashing::hashOf(positiveZero), platform::hashing::hashOf(negativeZero));
    EXPECT_NE(a, a.settingThreshold(0.5f));
    EXPECT_NE(a, a.settingEnabled(false));
}

TEST(ChromaFilterTest, EveryFieldChangesTheHash)
{
    const ChromaFilter base = defaultFilter();
    const struct {
        const char* field;
        ChromaFilter changed;
    } cases[] = {
        { "enabled", base.settingEnabled(false) },
        { "chromaColor", base.settingChromaColor(QColor::fromRgbF(0, 0, 1, 1)) },
        { "outputColor", ChromaFilter(true, QColor::fromRgbF(0, 1, 0, 1), QColor(Qt::red), 0.4f, 0.1f) },
        { "threshold", base.settingThreshold(0.5f) },
        { "smoothing", ChromaFilter(true, QColor::fromRgbF(0, 1, 0, 1), 0.4f, 0.2f) },
    };
    for (const auto& c : cases) {
        EXPECT_NE(c.changed, base) << c.field;
        EXPECT_NE(platform::hashing::hashOf(c.changed), platform::hashing::hashOf(base)) << c.field;
    }
}
