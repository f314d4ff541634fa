#include <Model/MaskFiles.hpp>

#include <Model/MaskToolBuffers.hpp>

#include <QFileInfo>
#include <QUuid>

#include <filesystem>
#include <iostream>
#include <system_error>

namespace model {

namespace {

namespace fs = std::filesystem;

fs::path pathOf(const QString& path)
{
    return fs::path(path.toStdString());
}

// A hard link to `source` at `target`, or a copy (with its size attributes) where linking fails.
std::error_code linkOrCopy(const QString& source, const QString& target)
{
    std::error_code error;
    fs::create_hard_link(pathOf(source), pathOf(target), error);
    if (!error) {
        return {};
    }
    error.clear();
    fs::copy_file(pathOf(source), pathOf(target), error);
    if (error) {
        return error;
    }
    if (const auto size = savedMaskBufferSize(source)) {
        // A copy loses the extended attributes a link shares; the size goes along with the pixels.
        setSavedMaskBufferSize(target, *size);
    }
    return {};
}

} // namespace

std::optional<QUrl> snapshotMaskFile(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    const std::optional<QString> folder = MaskToolMaskBuffer::savedBuffersDirectory();
    if (!folder) {
        return std::nullopt;
    }
    const QString snapshot = *folder + QStringLiteral("/") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (const std::error_code error = linkOrCopy(path, snapshot)) {
        std::cerr << "ERROR SNAPSHOTTING MASK: " << error.message() << '\n';
        return std::nullopt;
    }
    return QUrl::fromLocalFile(snapshot);
}

bool isSameFile(const QString& a, const QString& b)
{
    if (a == b) {
        return true;
    }
    std::error_code error;
    return fs::equivalent(pathOf(a), pathOf(b), error) && !error;
}

PendingMaskFiles::~PendingMaskFiles()
{
    discard();
}

void PendingMaskFiles::stage(const QString& source, const QString& destination)
{
    if (isSameFile(source, destination)) {
        return;
    }
    const QString staged
        = destination + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".partial");
    if (const std::error_code error = linkOrCopy(source, staged)) {
        throw std::system_error(error, "mask file " + QFileInfo(destination).fileName().toStdString());
    }
    staged_.emplace_back(staged, destination);
}

void PendingMaskFiles::commit()
{
    for (const auto& [staged, destination] : staged_) {
        std::error_code error;
        fs::rename(pathOf(staged), pathOf(destination), error);
        if (error) {
            std::cerr << "ERROR REPLACING MASK FILE: " << error.message() << '\n';
            fs::remove(pathOf(staged), error);
        }
    }
    staged_.clear();
}

void PendingMaskFiles::discard()
{
    for (const auto& [staged, destination] : staged_) {
        std::error_code error;
        fs::remove(pathOf(staged), error);
    }
    staged_.clear();
}

} // namespace model
