#include "PersonSegmentation/ImageMasks.hpp"
#include "PersonSegmentation/PersonSegmentationError.hpp"
#include "PersonSegmentation/SequenceRequestHandler.hpp"

#include "FrameSampling.hpp"
#include "OnnxSegmentationModel.hpp"

#include <platform/gpu/PixelBuffer.hpp>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <future>
#include <vector>

namespace person_segmentation {
namespace {

const QString fixture = QStringLiteral(PLUMO_PERSON_SEGMENTATION_FIXTURES "/person.jpg");

// Where the person of the fixture stands, in its 640 × 424 pixels: `body` lies wholly on the person, and
// nothing outside `surroundings` belongs to them.
constexpr QRectF body(205, 135, 50, 200);
constexpr QRectF surroundings(165, 80, 135, 310);
constexpr QSizeF fixtureSize(640, 424);

// The share of mask pixels above one half within (or, with `outside`, outside) a rectangle given in
// fixture pixels; the mask may have any size, since it spans the whole picture.
double coverage(const platform::gpu::PixelBuffer& mask, const QRectF& rect, bool outside = false)
{
    int counted = 0;
    int set = 0;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const QPointF at(
                (x + 0.5) * fixtureSize.width() / mask.width(), (y + 0.5) * fixtureSize.height() / mask.height());
            if (rect.contains(at) == outside) {
                continue;
            }
            ++counted;
            set += std::to_integer<int>(mask.baseAddress()[static_cast<std::ptrdiff_t>(y) * mask.bytesPerRow() + x])
                > 127;
        }
    }
    return counted == 0 ? 0.0 : static_cast<double>(set) / counted;
}

double coverage(const platform::gpu::PixelBuffer& mask)
{
    return coverage(mask, QRectF(0, 0, fixtureSize.width(), fixtureSize.height()));
}

// Pictures without people: a landscape, flat colour, and shapes and stripes.
std::vector<std::pair<const char*, QImage>> scenesWithoutPeople()
{
    QImage landscape(960, 540, QImage::Format_ARGB32);
    {
        QPainter painter(&landscape);
        QLinearGradient sky(0, 0, 0, 300);
        sky.setColorAt(0, QColor(70, 120, 200));
        sky.setColorAt(1, QColor(190, 215, 240));
        painter.fillRect(0, 0, 960, 300, sky);
        painter.fillRect(0, 300, 960, 240, QColor(90, 140, 60));
        painter.setBrush(QColor(250, 230, 120));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(780, 90), 50, 50);
        painter.fillRect(200, 220, 180, 130, QColor(170, 80, 60));
    }
    QImage flat(640, 480, QImage::Format_ARGB32);
    flat.fill(QColor(128, 128, 128));
    QImage stripes(480, 640, QImage::Format_ARGB32);
    {
        QPainter painter(&stripes);
        for (int i = 0; i < 16; ++i) {
            painter.fillRect(i * 30, 0, 30, 640, i % 2 == 0 ? QColor(230, 230, 230) : QColor(40, 60, 90));
        }
    }
    return { { "landscape", landscape }, { "flat", flat }, { "stripes", stripes } };
}

TEST(BundledModel, IsAvailable)
{
    EXPECT_TRUE(isPersonSegmentationAvailable());
    EXPECT_TRUE(makePersonSegmentationHandler());
}

TEST(BundledModel, FrameMaskCoversThePersonAndLittleElse)
{
    auto handler = makePersonSegmentationHandler();
    ASSERT_TRUE(handler);
    const QImage photo = QImage(fixture).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(photo.size(), fixtureSize.toSize());
    struct Case {
        const char* name;
        QImage image;
        FramePixelFormat format;
    };
    // On a little-endian machine ARGB32 lies in memory as blue, green, red, alpha.
    const std::array cases {
        Case { "bgra", photo, FramePixelFormat::bgra32 },
        Case { "rgba", photo.convertToFormat(QImage::Format_RGBA8888), FramePixelFormat::rgba32 },
    };
    for (const Case& c : cases) {
        const FrameView frame { c.image.width(), c.image.height(), static_cast<int>(c.image.bytesPerLine()), c.format,
            reinterpret_cast<const std::byte*>(c.image.constBits()) };
        const auto mask = handler->personMask(frame);
        ASSERT_TRUE(mask) << c.name;
        EXPECT_GT(coverage(*mask, body), 0.9) << c.name;
        EXPECT_LT(coverage(*mask, surroundings, true), 0.01) << c.name;
    }
}

TEST(BundledModel, FrameMasksOfScenesWithoutPeopleAreNearlyEmpty)
{
    auto handler = makePersonSegmentationHandler();
    ASSERT_TRUE(handler);
    for (const auto& [name, scene] : scenesWithoutPeople()) {
        const QImage image = scene.convertToFormat(QImage::Format_ARGB32);
        const auto mask = handler->personMask({ image.width(), image.height(), static_cast<int>(image.bytesPerLine()),
            FramePixelFormat::bgra32, reinterpret_cast<const std::byte*>(image.constBits()) });
        ASSERT_TRUE(mask);
        EXPECT_LT(coverage(*mask), 0.01) << name;
    }
}

// Waits for a completion that may come on any thread.
struct Outcome {
    std::shared_ptr<platform::gpu::PixelBuffer> mask;
    std::exception_ptr error;
};

Outcome stillMask(const QUrl& url)
{
    auto promise = std::make_shared<std::promise<Outcome>>();
    auto future = promise->get_future();
    personSegmentationImageMask(
        url, [promise](std::shared_ptr<platform::gpu::PixelBuffer> mask, std::exception_ptr error) {
            promise->set_value({ std::move(mask), std::move(error) });
        });
    return future.get();
}

// Saves the picture turned a quarter anticlockwise as a JPEG whose EXIF orientation tag (6) tells readers to
// turn it back clockwise.
bool writeTurnedWithOrientationTag(const QImage& picture, const QString& path)
{
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        if (!buffer.open(QIODevice::WriteOnly) || !picture.transformed(QTransform().rotate(-90)).save(&buffer, "JPG")) {
            return false;
        }
    }
    // APP1 segment: "Exif", a big-endian TIFF header and one IFD entry, Orientation (0x0112) = 6.
    static constexpr unsigned char exif[]
        = { 0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08, 0x00, 0x01,
              0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 };
    jpeg.insert(2, reinterpret_cast<const char*>(exif), sizeof(exif));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size();
}

TEST(BundledModel, StillMaskHasTheImageSizeAndFollowsThePerson)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The photo as shipped; enlarged past the largest mask side, whose mask keeps the shape at that side; and
    // stored on its side with an orientation tag, which is read upright.
    const QString enlarged = folder.filePath("enlarged.png");
    ASSERT_TRUE(QImage(fixture).scaled(3200, 2120).save(enlarged));
    const QString tagged = folder.filePath("tagged.jpg");
    ASSERT_TRUE(writeTurnedWithOrientationTag(QImage(fixture), tagged));
    struct Case {
        QString path;
        QSize maskSize;
    };
    const std::array cases { Case { fixture, QSize(640, 424) }, Case { enlarged, QSize(1536, 1017) },
        Case { tagged, QSize(640, 424) } };
    for (const Case& c : cases) {
        const Outcome outcome = stillMask(QUrl::fromLocalFile(c.path));
        ASSERT_FALSE(outcome.error) << c.path.toStdString();
        ASSERT_TRUE(outcome.mask) << c.path.toStdString();
        EXPECT_EQ(QSize(outcome.mask->width(), outcome.mask->height()), c.maskSize);
        EXPECT_EQ(outcome.mask->format(), platform::gpu::PixelBufferFormat::oneComponent8);
        EXPECT_GT(coverage(*outcome.mask, body), 0.9) << c.path.toStdString();
        EXPECT_LT(coverage(*outcome.mask, surroundings, true), 0.01) << c.path.toStdString();
    }
}

TEST(BundledModel, StillMasksOfScenesWithoutPeopleAreNearlyEmpty)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& [name, scene] : scenesWithoutPeople()) {
        const QString path = folder.filePath(QString::fromUtf8(name) + ".png");
        ASSERT_TRUE(scene.save(path));
        const Outcome outcome = stillMask(QUrl::fromLocalFile(path));
        ASSERT_TRUE(outcome.mask) << name;
        EXPECT_LT(coverage(*outcome.mask), 0.01) << name;
    }
}

TEST(BundledModel, StillMaskOfWhatIsNotAReadablePictureFails)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notAnImage = folder.filePath("notes.png");
    {
        QFile file(notAnImage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
    }
    const std::array urls {
        QUrl::fromLocalFile(folder.filePath("missing.jpg")),
        QUrl::fromLocalFile(notAnImage),
        QUrl("https://example.invalid/person.jpg"),
    };
    for (const QUrl& url : urls) {
        const Outcome outcome = stillMask(url);
        EXPECT_FALSE(outcome.mask) << url.toString().toStdString();
        try {
            std::rethrow_exception(outcome.error);
        } catch (const PersonSegmentationException& error) {
            EXPECT_EQ(error.code(), PersonSegmentationError::unreadableImage) << url.toString().toStdString();
        } catch (...) {
            ADD_FAILURE() << "another error for " << url.toString().toStdString();
        }
    }
}

// The network as compiled in, run by OpenCV, against the original TFLite network evaluated operator by operator
// with NumPy (tools/tflite_reference.py): a fault in the conversion or in how OpenCV reads it shows here.
TEST(BundledModel, NetworkMatchesTheOriginalOperators)
{
    const QImage photo = QImage(fixture).convertToFormat(QImage::Format_RGBA8888);
    const FrameView frame { photo.width(), photo.height(), static_cast<int>(photo.bytesPerLine()),
        FramePixelFormat::rgba32, reinterpret_cast<const std::byte*>(photo.constBits()) };
    std::vector<float> input(3 * static_cast<std::size_t>(SegmentationModel::inputPixels));
    letterbox(frame, SegmentationModel::inputSide, input.data());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString inputPath = folder.filePath("input.f32");
    const QString referencePath = folder.filePath("reference.f32");
    {
        QFile file(inputPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const auto bytes = static_cast<qint64>(input.size() * sizeof(float));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(input.data()), bytes), bytes);
    }
    QProcess reference;
    reference.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-B"), QStringLiteral(PLUMO_PERSON_SEGMENTATION_TOOLS "/tflite_reference.py"),
            QStringLiteral(PLUMO_PERSON_SEGMENTATION_TFLITE), inputPath, referencePath });
    ASSERT_TRUE(reference.waitForFinished(-1));
    ASSERT_EQ(reference.exitCode(), 0) << reference.readAllStandardError().toStdString();
    std::vector<float> expected(static_cast<std::size_t>(SegmentationModel::inputPixels));
    {
        QFile file(referencePath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto bytes = static_cast<qint64>(expected.size() * sizeof(float));
        ASSERT_EQ(file.read(reinterpret_cast<char*>(expected.data()), bytes), bytes);
    }

    auto model = loadBundledModel();
    ASSERT_TRUE(model);
    std::vector<float> actual(expected.size());
    model->run(input.data(), actual.data());
    float largest = 0.0F;
    int people = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        largest = std::max(largest, std::abs(actual[i] - expected[i]));
        people += expected[i] > 0.5F;
    }
    EXPECT_LT(largest, 1.0F / 255.0F);
    // The picture has a person in it, so the comparison covers confident and empty regions alike.
    EXPECT_GT(people, 500);
}

TEST(BundledModel, BytesThatAreNotTheNetworkLoadNothing)
{
    const std::vector<std::byte> empty;
    std::vector<std::byte> garbage(4096);
    for (std::size_t i = 0; i < garbage.size(); ++i) {
        garbage[i] = static_cast<std::byte>((i * 131 + 7) & 0xFF);
    }
    EXPECT_FALSE(loadOnnxModel(empty));
    EXPECT_FALSE(loadOnnxModel(garbage));
}

} // namespace
} // namespace person_segmentation
