#include "GeneratedLibrary.hpp"

#include "MediaTestClips.hpp"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace photo_library_views::testing {

namespace {

class AlwaysAuthorized final : public common::PhotoLibraryAuthorizer {
public:
    common::PhotoLibraryAuthorizationStatus authorizationStatus() const override
    {
        return common::PhotoLibraryAuthorizationStatus::authorized;
    }
    void requestAuthorization(std::function<void(common::PhotoLibraryAuthorizationStatus)> answer) override
    {
        answer(authorizationStatus());
    }
};

} // namespace

GeneratedLibrary::GeneratedLibrary()
{
    const QDir root(pictures_.path());
    for (const char* folder : { "Family", "Trip", "Screenshots", "Movies", "Camera", "Empty" }) {
        root.mkpath(QString::fromLatin1(folder));
    }
    const QString samples = QStringLiteral(PLUMO_EXIF_SAMPLES);
    for (const char* name : { "right.jpg", "down-mirrored.jpg", "sony-alpha-6000.jpg", "short-ascii-II.jpg",
             "short-ascii-MM.jpg", "evil1.jpg" }) {
        QFile::copy(QDir(samples).filePath(QString::fromLatin1(name)), path(QStringLiteral("Camera/") + name));
    }
    const auto plain = media_test::writeClip(path(QStringLiteral("Movies/plain.mov")).toStdString(),
        media_test::ClipSpec { .size = { 64, 48 }, .frameCount = 90 });
    media_test::transcode(plain, path(QStringLiteral("Movies/turned.mov")).toStdString(),
        { "-c", "copy", "-metadata:s:v:0", "rotate=90" });
    addPicture(QStringLiteral("Screenshots/Screenshot 1.png"), QColor(90, 90, 200), { 300, 600 });
    addPicture(QStringLiteral("Family/cake.png"), QColor(220, 120, 80));
    addPicture(QStringLiteral("Family/garden.png"), QColor(80, 180, 90));
    addPicture(QStringLiteral("Trip/beach.png"), QColor(230, 200, 120));
    addPicture(QStringLiteral("Trip/sea.png"), QColor(40, 110, 190));
    library = std::make_shared<platform::photos::FolderPhotoLibrary>(
        QStringList { pictures_.path() }, data_.filePath(QStringLiteral("index.json")));
}

QString GeneratedLibrary::path(const QString& relative) const
{
    return QDir(pictures_.path()).filePath(relative);
}

QString GeneratedLibrary::addPicture(const QString& relative, QColor colour, QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, QFileInfo(relative).baseName());
    painter.end();
    const QString file = path(relative);
    image.save(file);
    return file;
}

PhotoLibraryAccess GeneratedLibrary::access(std::shared_ptr<platform::photos::ImageManager> defaultManager) const
{
    return { library, std::make_shared<AlwaysAuthorized>(), std::move(defaultManager) };
}

} // namespace photo_library_views::testing
