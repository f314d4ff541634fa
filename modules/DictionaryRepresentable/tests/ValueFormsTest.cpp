#include "DictionaryTestSupport.hpp"

#include "ValueForms.hpp"

#include <Model/CaptureSettings.hpp>
#include <Model/ExportFormat.hpp>
#include <Model/OutputSettings.hpp>

#include <limits>

namespace dictionary_representable::testing {
namespace {

using archive::ArchiveObject;

Dictionary holding(const ArchiveObject& value)
{
    return forms::Builder().object(QStringLiteral("k"), value).build();
}

// Which forms read a value: a value of another form counts as missing.
struct FormCase {
    const char* name;
    ArchiveObject value;
    bool integer;
    bool integer32;
    bool float32;
    bool float64;
    bool boolean;
    bool string;
};

TEST(ValueForms, EachFormReadsOnlyItsOwnKindOfValue)
{
    const FormCase cases[] {
        { "small integer", ArchiveObject::integer(7), true, true, false, false, false, false },
        { "integer beyond 32 bits", ArchiveObject::integer(std::int64_t { 1 } << 40), true, false, false, false, false,
            false },
        { "real", ArchiveObject::real(1.5), false, false, true, true, false, false },
        { "whole real", ArchiveObject::real(3.0), false, false, true, true, false, false },
        { "real beyond a float", ArchiveObject::real(1e300), false, false, false, true, false, false },
        { "Boolean", ArchiveObject::boolean(true), false, false, false, false, true, false },
        { "string of digits", ArchiveObject::string(QStringLiteral("12")), false, false, false, false, false, true },
        { "boxed point", ArchiveObject::boxed(QPointF(1, 2)), false, false, false, false, false, false },
    };
    const QString key = QStringLiteral("k");
    for (const FormCase& form : cases) {
        SCOPED_TRACE(form.name);
        const Dictionary dictionary = holding(form.value);
        EXPECT_EQ(forms::integer(dictionary, key).has_value(), form.integer);
        EXPECT_EQ(forms::integer32(dictionary, key).has_value(), form.integer32);
        EXPECT_EQ(forms::float32(dictionary, key).has_value(), form.float32);
        EXPECT_EQ(forms::float64(dictionary, key).has_value(), form.float64);
        EXPECT_EQ(forms::boolean(dictionary, key).has_value(), form.boolean);
        EXPECT_EQ(forms::string(dictionary, key).has_value(), form.string);
    }
}

TEST(ValueForms, GeometryIsReadOnlyAsTheBoxedKindWritten)
{
    const QString key = QStringLiteral("k");
    const Dictionary rect = holding(ArchiveObject::boxed(QRectF(1, 2, 3, 4)));
    EXPECT_EQ(forms::rect(rect, key), QRectF(1, 2, 3, 4));
    EXPECT_FALSE(forms::point(rect, key));
    EXPECT_FALSE(forms::size(rect, key));
    EXPECT_FALSE(forms::edgeInsets(rect, key));
    const Dictionary text = holding(ArchiveObject::string(QStringLiteral("{{1, 2}, {3, 4}}")));
    EXPECT_FALSE(forms::rect(text, key));
    const Dictionary size = holding(ArchiveObject::boxed(QSizeF(1920, 1080)));
    EXPECT_EQ(forms::size(size, key), QSizeF(1920, 1080));
    EXPECT_FALSE(forms::point(size, key));
}

TEST(ValueForms, IdentifiersParseOnlyInTheirCanonicalTextForm)
{
    const QUuid id = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    const struct {
        const char* text;
        bool parses;
    } cases[] {
        { "6F9619FF-8B86-D011-B42D-00C04FC964FF", true },
        { "6f9619ff-8b86-d011-b42d-00c04fc964ff", true },
        { "{6F9619FF-8B86-D011-B42D-00C04FC964FF}", false },
        { "6F9619FF8B86D011B42D00C04FC964FF", false },
        { "6F9619FF-8B86-D011-B42D-00C04FC964FG", false },
        { "1234", false },
        { "", false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        const std::optional<QUuid> parsed = forms::parseUuid(QString::fromLatin1(entry.text));
        EXPECT_EQ(parsed.has_value(), entry.parses);
        if (parsed) {
            EXPECT_EQ(*parsed, id);
        }
    }
    EXPECT_EQ(forms::uuidText(id), QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
}

TEST(ValueForms, NestedDictionariesNeedStringKeys)
{
    Dictionary numberKeyed;
    numberKeyed.entries.emplace_back(ArchiveObject::integer(1), ArchiveObject::string(QStringLiteral("x")));
    const Dictionary outer = holding(ArchiveObject::dictionary(numberKeyed));
    EXPECT_EQ(forms::dictionary(outer, QStringLiteral("k")), nullptr);
    const Dictionary list
        = holding(ArchiveObject::array({ ArchiveObject::dictionary({}), ArchiveObject::string(QStringLiteral("x")) }));
    EXPECT_FALSE(forms::dictionaryArray(list, QStringLiteral("k")));
}

TEST(ValueForms, EveryValueFormSurvivesAKeyedArchive)
{
    const Dictionary written = forms::Builder()
                                   .string(QStringLiteral("string"), QStringLiteral("text"))
                                   .integer(QStringLiteral("integer"), std::numeric_limits<std::int64_t>::min())
                                   .float32(QStringLiteral("float"), 0.1f)
                                   .float64(QStringLiteral("double"), 0.1)
                                   .boolean(QStringLiteral("boolean"), false)
                                   .point(QStringLiteral("point"), { 1.25, -2 })
                                   .size(QStringLiteral("size"), { 3840, 2160 })
                                   .rect(QStringLiteral("rect"), { 1, 2, 3, 4 })
                                   .edgeInsets(QStringLiteral("insets"), { 0.1, 0.2, 0.3, 0.4 })
                                   .offset(QStringLiteral("offset"), { 5, -6 })
                                   .affineTransform(QStringLiteral("transform"), QTransform(0, 1, -1, 0, 10, 20))
                                   .color(QStringLiteral("color"), rgba(0.25, 0.5, 0.75, 0.5))
                                   .dictionaryArray(QStringLiteral("array"), { Dictionary {} })
                                   .build();
    const Dictionary read = throughArchive(written);
    EXPECT_EQ(forms::string(read, u"string"), QStringLiteral("text"));
    EXPECT_EQ(forms::integer(read, u"integer"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(forms::float32(read, u"float"), 0.1f);
    EXPECT_EQ(forms::float64(read, u"double"), 0.1);
    EXPECT_EQ(forms::boolean(read, u"boolean"), false);
    EXPECT_EQ(forms::point(read, u"point"), QPointF(1.25, -2));
    EXPECT_EQ(forms::size(read, u"size"), QSizeF(3840, 2160));
    EXPECT_EQ(forms::rect(read, u"rect"), QRectF(1, 2, 3, 4));
    EXPECT_EQ(forms::edgeInsets(read, u"insets"), (platform::geometry::EdgeInsets { 0.1, 0.2, 0.3, 0.4 }));
    EXPECT_EQ(forms::offset(read, u"offset"), (platform::geometry::Offset { 5, -6 }));
    EXPECT_EQ(forms::affineTransform(read, u"transform"), QTransform(0, 1, -1, 0, 10, 20));
    EXPECT_EQ(forms::color(read, u"color"), rgba(0.25, 0.5, 0.75, 0.5));
    ASSERT_TRUE(forms::dictionaryArray(read, u"array"));
    EXPECT_EQ(forms::dictionaryArray(read, u"array")->size(), 1U);
}

// The stored values of the settings enumerations, in case order.
TEST(ValueForms, SettingsEnumerationsAreStoredByTheirValues)
{
    const auto texts = [](const auto& all) {
        QStringList values;
        for (const auto value : all) {
            values << model::rawValue(value);
        }
        return values.join(QLatin1Char(' '));
    };
    EXPECT_EQ(texts(model::allAspectRatios), QStringLiteral("ar16x9 ar8x5 ar4x3 ar5x4 ar1x1"));
    EXPECT_EQ(texts(model::allCameraDevices), QStringLiteral("wideAngleCamera telephotoCamera ultraWideCamera"));
    EXPECT_EQ(texts(model::allCameraPositions), QStringLiteral("front back"));
    EXPECT_EQ(texts(model::allCaptureTypes), QStringLiteral("video image gif"));
    EXPECT_EQ(texts(model::allImageFormats), QStringLiteral("heic jpeg png"));
    EXPECT_EQ(texts(model::allOrientations), QStringLiteral("landscape portrait"));
    EXPECT_EQ(texts(model::allOutputResolutions), QStringLiteral("highest high medium low"));
    EXPECT_EQ(texts(model::allVideoCameraResolutions), QStringLiteral("res4K res1080p res720p resVGA"));
    EXPECT_EQ(texts(model::allVideoFileFormats), QStringLiteral("mov mp4 hevc hevcWithAlpha"));
    std::vector<std::int64_t> delays;
    for (const auto rate : model::allGifFrameRates) {
        delays.push_back(model::rawValue(rate));
    }
    EXPECT_EQ(delays, (std::vector<std::int64_t> { 4, 5, 6, 8, 10, 12, 16, 20, 25, 33, 50, 100 }));
}

} // namespace
} // namespace dictionary_representable::testing
