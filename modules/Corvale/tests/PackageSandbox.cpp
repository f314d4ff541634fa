#include "PackageSandbox.hpp"

#include "MediaTestClips.hpp"

namespace corvale_test {

platform::photos::PhotoAsset PackageSandbox::addMovie(const QString& fileName, bool prores)
{
    media_test::ClipSpec spec;
    spec.withTone = !prores;
    if (prores) {
        spec.codec = platform::media::VideoCodec::prores4444;
    }
    media_test::writeClip(path(QStringLiteral("Pictures/") + fileName).toStdString(), spec);
    return libraryItem(fileName);
}

Outcome<QString> PackageSandbox::exportPackage(
    const model::CompositionDocument& document, std::optional<QByteArray> thumbnail)
{
    return await(corvale::exportProjectPackage(services(), model::makeElementDocument(document), std::move(thumbnail)));
}

Outcome<model::GalleryDocument> PackageSandbox::import(const QString& packagePath)
{
    return await(corvale::importProjectPackage(services(), packagePath));
}

} // namespace corvale_test
