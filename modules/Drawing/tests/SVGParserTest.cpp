// The SVG reader: its value readers, the dialect it understands, what it ignores, the writer's documents read
// back, foreign documents and hostile ones.
#include "DrawingFixtures.hpp"

#include <Drawing/DrawingOperations.hpp>
#include <Drawing/SVGParser.hpp>
#include <Drawing/SVGSerializer.hpp>

#include "SvgReaderRoundTrip.hpp"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace drawing;
using namespace drawing_test;
using Wrappers = std::vector<model::DrawingElementWrapper>;

template <typename Read> std::optional<ParserError> errorOf(Read read)
{
    try {
        read();
    } catch (const ParserException& error) {
        return error.code();
    }
    return std::nullopt;
}

TEST(SVGParserTest, Numbers)
{
    struct Case {
        const char* text;
        std::optional<double> value; // none: ParserError::double_
        const char* rest;
    };
    const std::vector<Case> cases {
        { "12.5+3", 12.5, "+3" },
        { "-3.25L", -3.25, "L" },
        { "0.5", 0.5, "" },
        { ".5", 0.5, "" },
        { "+.5", 0.5, "" },
        { "1.2.3", 1.2, ".3" },
        { "1e5", 1, "e5" },
        { "7", 7, "" },
        { "", std::nullopt, "" },
        { "+", std::nullopt, "+" },
        { ".", std::nullopt, "." },
        { "-.", std::nullopt, "-." },
        { "x1", std::nullopt, "x1" },
        // Not finite as a 32-bit float.
        { "1000000000000000000000000000000000000000", std::nullopt, "1000000000000000000000000000000000000000" },
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        QStringView view = text;
        if (c.value) {
            EXPECT_DOUBLE_EQ(SVGParser::parseDouble(view), *c.value) << c.text;
        } else {
            EXPECT_EQ(errorOf([&] { (void)SVGParser::parseDouble(view); }), ParserError::double_) << c.text;
        }
        EXPECT_EQ(view.toString(), QString::fromLatin1(c.rest)) << c.text;
    }

    const QString two = QStringLiteral("2.000000s!");
    QStringView duration = two;
    EXPECT_DOUBLE_EQ(SVGParser::parseDuration(duration), 2.0);
    EXPECT_EQ(duration.toString(), QStringLiteral("!"));
    for (const char* bad : { "0.5", "0.5S", "0.5 s" }) {
        const QString text = QString::fromLatin1(bad);
        QStringView view = text;
        EXPECT_EQ(errorOf([&] { (void)SVGParser::parseDuration(view); }), ParserError::duration) << bad;
    }
}

TEST(SVGParserTest, Colours)
{
    struct Case {
        const char* text;
        std::optional<QColor> colour;
        std::optional<ParserError> error;
    };
    const std::vector<Case> cases {
        { "#FF8000", QColor(255, 128, 0), std::nullopt },
        { "#ff8000", QColor(255, 128, 0), std::nullopt },
        { "#F00", QColor(0, 15, 0), std::nullopt },        // no short form
        { "#FF800080", QColor(128, 0, 128), std::nullopt }, // the lowest 24 bits
        { "#-1", QColor(255, 255, 255), std::nullopt },
        { "#+10", QColor(0, 0, 16), std::nullopt },
        { "#7FFFFFFFFFFFFFFF", QColor(255, 255, 255), std::nullopt },
        { "#8000000000000000", std::nullopt, ParserError::hexColorValue }, // past a signed 64-bit integer
        { "#", std::nullopt, ParserError::hexColorValue },
        { "#-", std::nullopt, ParserError::hexColorValue },
        { "#12G4", std::nullopt, ParserError::hexColorValue },
        { "#12 ", std::nullopt, ParserError::hexColorValue },
        { "FF8000", std::nullopt, ParserError::hexColorPrefix },
        { "url(#gradient_0_0)", std::nullopt, ParserError::hexColorPrefix },
        { "", std::nullopt, ParserError::hexColorPrefix },
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        QStringView view = text;
        if (c.colour) {
            EXPECT_EQ(SVGParser::parseHexColor(view).rgba(), c.colour->rgba()) << c.text;
            EXPECT_TRUE(view.isEmpty());
        } else {
            EXPECT_EQ(errorOf([&] { (void)SVGParser::parseHexColor(view); }), c.error) << c.text;
        }
    }
}

TEST(SVGParserTest, PathData)
{
    const auto read = [](const char* data) {
        const QString text = QString::fromLatin1(data);
        QStringView view = text;
        return SVGParser::parsePathData(view);
    };
    const auto closedLine = read("M0+0L10-5.25Z");
    ASSERT_EQ(closedLine.size(), 1U);
    EXPECT_EQ(closedLine[0].elements().size(), 3U);
    EXPECT_EQ(closedLine[0].elements()[1], platform::geometry::PathElement::line({ 10, -5.25 }));
    EXPECT_EQ(closedLine[0].elements()[2].kind(), platform::geometry::PathElementKind::close);

    EXPECT_TRUE(read("").empty());
    EXPECT_TRUE(read("M0+0L10+0").empty()); // never closed
    EXPECT_TRUE(read("L1+1Z").empty());     // nothing open
    const auto two = read("M0+0C1+1+2+2+3+3ZM5+5L6+6ZM9+9");
    ASSERT_EQ(two.size(), 2U);
    EXPECT_EQ(two[0].elements()[1], platform::geometry::PathElement::cubicCurve({ 1, 1 }, { 2, 2 }, { 3, 3 }));

    for (const char* bad : { "m0+0", "M0+0Q1+1+2+2Z", " M0+0Z", "5", "M0+0L1+1+2+2Z" /* a repeated pair */ }) {
        EXPECT_EQ(errorOf([&] { (void)read(bad); }), ParserError::pathOperation) << bad;
    }
    // Separators stand where a number must.
    for (const char* bad : { "M 0 0", "M0,0Z", "M0" }) {
        EXPECT_EQ(errorOf([&] { (void)read(bad); }), ParserError::double_) << bad;
    }
}

class SVGDocuments : public ::testing::Test {
protected:
    QTemporaryDir folder;

    QUrl file(const QByteArray& text, const QString& name = QStringLiteral("document.svg"))
    {
        QFile out(folder.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return QUrl::fromLocalFile(out.fileName());
    }

    model::DrawingSequence read(const QByteArray& text) { return SVGParser(file(text)).parse(); }

    static QByteArray svg(const QByteArray& body)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">" + body + "</svg>";
    }
};

TEST_F(SVGDocuments, WhatTheReaderTakesAndWhatItLeaves)
{
    const auto sequence = read(svg(
        "<path fill=\"#FF0000\" d=\"M0+0L1+0L1+1Z\"/>"            // before any frame: dropped
        "<g id=\"drawing_0\">"
        "  <path fill=\"#FF0000\" d=\"M0+0L10-5.25Z\"/>"
        "  <path fill=\"url(#gradient_0_0)\" d=\"M0+0L1+0L1+1Z\"/>" // gradient: skipped
        "  <path fill=\"#00FF00\" fill-opacity=\"0.5\" d=\"M0+0L10+0\"/>" // no Z: a shape without paths
        "  <path fill=\"#0000FF\" d=\"M 0 0\"/>"                    // blanks: skipped
        "  <path d=\"M0+0L1+1Z\"/>"                                 // no fill: ignored
        "</g>"
        "<g id=\"other\"><path fill=\"#FF0000\" d=\"M0+0L1+0L1+1Z\"/></g>"
        "<g id=\"drawing_1\"><path fill=\"#0000FF\" d=\"M0+0L4+0L4+4Z\"/>"
        "  <g id=\"inner\"></g>"                                    // ends the frame early
        "  <path fill=\"#00FF00\" d=\"M0+0L4+0L4+4Z\"/>"
        "</g>"));
    ASSERT_EQ(sequence.drawings.size(), 2U);
    const auto& first = *sequence.drawings[0].elements;
    ASSERT_EQ(first.size(), 2U);
    EXPECT_EQ(first[0].shape()->color, model::Color::solid(QColor(255, 0, 0)));
    EXPECT_EQ(first[0].shape()->paths.size(), 1U);
    EXPECT_TRUE(first[0].shape()->paths[0].isClosed);
    EXPECT_TRUE(first[1].shape()->paths.empty());
    EXPECT_EQ(first[1].shape()->color, model::Color::solid(QColor(0, 255, 0))); // opaque: the opacity is not read
    ASSERT_EQ(sequence.drawings[1].elements->size(), 1U);
    EXPECT_EQ(sequence.drawings[1].elements->front().shape()->color, model::Color::solid(QColor(0, 0, 255)));
    EXPECT_EQ(sequence.framesPerSecond, 0);
    // Each frame's bounds and version are those its last appended shape left.
    EXPECT_EQ(sequence.drawings[1].bounds, QRectF(0, 0, 4, 4));
    EXPECT_NE(sequence.drawings[0].id, sequence.drawings[1].id);
}

TEST_F(SVGDocuments, TheFrameRateComesFromTheLastFramesTimeline)
{
    const auto withDur = [this](const QByteArray& values, const QByteArray& dur) {
        return read(svg("<g id=\"drawing_0\"/><g id=\"drawing_1\"/><g id=\"drawing_2\"><animate values=\"" + values
            + "\" dur=\"" + dur + "\"/></g>"))
            .framesPerSecond;
    };
    EXPECT_EQ(withDur("none;inline;none", "0.250000s"), 12);
    // Three frames over the duration, to the nearest whole rate.
    EXPECT_EQ(withDur("none;inline;none", "0.260000s"), 12) << "11.54 rounds up";
    EXPECT_EQ(withDur("none;inline;none", "0.235000s"), 13) << "12.77 rounds up";
    EXPECT_EQ(withDur("none;inline;none", "0.245000s"), 12) << "12.24 rounds down";
    EXPECT_EQ(withDur("none;inline;none;none", "0.250000s"), 0);
    EXPECT_EQ(withDur("none;inline;none ", "0.250000s"), 0);
    EXPECT_EQ(withDur("none;inline;none", "0.5"), 0);
    EXPECT_EQ(withDur("none;inline;none", "0s"), 0);
    // A rate that the stored field (16 bits) does not hold is not set.
    EXPECT_EQ(withDur("none;inline;none", "0.000100s"), 30000);
    EXPECT_EQ(withDur("none;inline;none", "0.000075s"), 0);
    EXPECT_EQ(withDur("none;inline;none", "0.000000000000000000000000000000000000001s"), 0);
}

TEST_F(SVGDocuments, TheWritersDocumentsReadBack)
{
    model::Shape curved = square(0, 0, 10, QColor(255, 128, 0));
    curved.paths[0].nodes[1].outHandle = model::FloatPoint { 12, -3 };
    model::Shape holed = square(20, 0, 10, Qt::blue);
    holed.paths.push_back(graphics::testing::rectangle(23, 3, 4, 4, false));
    std::vector<model::Drawing> frames;
    for (const auto& elements : { Wrappers { curved }, Wrappers { holed, model::Symbol { { curved } } }, Wrappers {} }) {
        auto frame = drawingOf(elements);
        frame.bounds = bounds(elements);
        frames.push_back(frame);
    }
    FakeGraphicsSource store;
    for (const std::int64_t rate : { 12, 24, 7 }) {
        const model::DrawingSequence written(QUuid::createUuid(), frames, rate, std::nullopt, {});
        const QString text = SVGSerializer(store.source()).serialize(written);
        const auto back = read(text.toUtf8());
        EXPECT_EQ(back.framesPerSecond, rate);
        ASSERT_EQ(back.drawings.size(), 3U);
        for (std::size_t i = 0; i < 3; ++i) {
            const auto shapesBack = shapes(back.drawings[i]);
            const auto shapesWritten = shapes(frames[i]);
            ASSERT_EQ(shapesBack.size(), shapesWritten.size()) << i;
            for (std::size_t k = 0; k < shapesBack.size(); ++k) {
                EXPECT_EQ(shapesBack[k].color, shapesWritten[k].color);
                EXPECT_EQ(shapesBack[k].paths.size(), shapesWritten[k].paths.size());
            }
            EXPECT_NE(back.drawings[i].id, frames[i].id);
        }
        // Read back and written again, the text is the same.
        const auto again = read(SVGSerializer(store.source()).serialize(back).toUtf8());
        EXPECT_EQ(SVGSerializer(store.source()).serialize(again), SVGSerializer(store.source()).serialize(back));
    }
    const model::DrawingSequence single(QUuid::createUuid(), { frames[0] }, 12, std::nullopt, {});
    EXPECT_EQ(read(SVGSerializer(store.source()).serialize(single).toUtf8()).framesPerSecond, 0);
}

TEST_F(SVGDocuments, FilesThatCannotBeOpened)
{
    for (const QUrl& url : { QUrl::fromLocalFile(folder.filePath(QStringLiteral("missing.svg"))),
             QUrl(QStringLiteral("https://example.invalid/drawing.svg")), QUrl::fromLocalFile(folder.path()) }) {
        try {
            SVGParser parser(url);
            (void)parser.parse();
            ADD_FAILURE() << url.toString().toStdString();
        } catch (const SVGParserException& error) {
            EXPECT_EQ(error.code(), SVGParserError::nilParser);
        } catch (const XMLReaderException&) {
            // A folder opens on some systems and then reads as no document.
        }
    }
}

TEST_F(SVGDocuments, BrokenAndHostileDocumentsFailCleanly)
{
    const QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n"
                              "<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
                              "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                              "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                              "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
                              "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
                              "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
                              "]>\n<svg><g id=\"drawing_&f;\"/></svg>";
    const QByteArray external = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY secret SYSTEM \"file:///etc/passwd\">\n]>\n"
                                "<svg><g id=\"drawing_0\"><path fill=\"#FF0000\" d=\"M0+0L1+0L1+1Z\"/>&secret;</g></svg>";
    for (const QByteArray& text : { QByteArray("<svg><g id=\"drawing_0\">"), QByteArray("not xml at all"),
             QByteArray(""), QByteArray("<svg></g></svg>"), laughs }) {
        EXPECT_THROW((void)read(text), XMLReaderException) << text.left(40).toStdString();
    }
    // The external entity is not fetched; the frame is read or the document refused, never more.
    try {
        const auto sequence = read(external);
        for (const auto& frame : sequence.drawings) {
            EXPECT_LE(frame.elements->size(), 1U);
        }
    } catch (const XMLReaderException&) {
    }
}

TEST_F(SVGDocuments, ForeignDocumentsGiveASequenceOrACleanError)
{
    const QString fixtures = QStringLiteral("/usr/libexec/installed-tests/RSVG/fixtures");
    if (!QDir(fixtures).exists()) {
        GTEST_SKIP() << "librsvg2-tests is not installed";
    }
    int read = 0;
    int refused = 0;
    for (const char* folder : { "reftests/svg1.1", "crash", "errors", "render-crash" }) {
        QDirIterator files(fixtures + QLatin1Char('/') + QLatin1String(folder), { QStringLiteral("*.svg") }, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            try {
                (void)SVGParser(QUrl::fromLocalFile(path)).parse();
                ++read;
            } catch (const XMLReaderException&) {
                ++refused;
            } catch (const ParserException&) {
                ++refused;
            }
        }
    }
    EXPECT_GT(read, 100);
    EXPECT_GT(refused, 0);
}

TEST_F(SVGDocuments, WhatReadsWritesAndReadsBackTheSame)
{
    // The fuzz target's check, over the writer's documents and the foreign ones.
    const QString scratch = folder.filePath(QStringLiteral("scratch.svg"));
    model::Shape curved = square(0, 0, 10, QColor(10, 200, 30));
    curved.paths[0].nodes[2].inHandle = model::FloatPoint { 14.125F, 3.5F };
    auto frame = drawingOf(Wrappers { curved, square(-5.5, 2, 3) });
    frame.bounds = bounds(*frame.elements);
    FakeGraphicsSource store;
    std::vector<QByteArray> documents { SVGSerializer(store.source())
                                            .serialize(model::DrawingSequence(QUuid::createUuid(), { frame, frame }, 5,
                                                std::nullopt, {}))
                                            .toUtf8() };
    QDirIterator files(QStringLiteral("/usr/libexec/installed-tests/RSVG/fixtures/reftests/svg1.1"),
        { QStringLiteral("*.svg") }, QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly)) {
            documents.push_back(file.readAll());
        }
    }
    for (const QByteArray& document : documents) {
        const auto read = fuzz::readDocument(document, scratch);
        if (read) {
            EXPECT_EQ(fuzz::roundTripFault(*read, scratch), "") << document.left(200).toStdString();
        }
    }
}

} // namespace
