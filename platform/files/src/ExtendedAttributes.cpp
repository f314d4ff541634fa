#include "platform/files/ExtendedAttributes.hpp"

#include "platform/files/FilesError.hpp"

#include <QFile>

#include <sys/types.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>

namespace platform::files {
namespace {

const QString userPrefix = QStringLiteral("user.");

QByteArray storedName(const QString& name)
{
    return (name.startsWith(userPrefix) ? name : userPrefix + name).toUtf8();
}

[[noreturn]] void fail(const QString& action, const QString& path, const QString& name, int error)
{
    throw FilesException(FilesError::attributeFailed,
        QStringLiteral("could not %1 attribute \"%2\" of \"%3\": %4")
            .arg(action, name, path, QString::fromLocal8Bit(std::strerror(error))));
}

// A missing attribute, or a name outside the namespaces this file system lets users read, is absence.
bool isAbsence(int error)
{
    return error == ENODATA || error == ENOTSUP;
}

std::optional<QByteArray> readAttribute(
    const QByteArray& file, const QByteArray& attribute, const QString& path, const QString& name)
{
    // The size may change between the two calls; retry until it fits.
    for (;;) {
        const ssize_t size = ::getxattr(file.constData(), attribute.constData(), nullptr, 0);
        if (size < 0) {
            if (isAbsence(errno)) {
                return std::nullopt;
            }
            fail(QStringLiteral("read"), path, name, errno);
        }
        QByteArray value(static_cast<qsizetype>(size), Qt::Uninitialized);
        const ssize_t length = ::getxattr(file.constData(), attribute.constData(), value.data(), value.size());
        if (length >= 0) {
            value.truncate(static_cast<qsizetype>(length));
            return value;
        }
        if (errno != ERANGE) {
            if (isAbsence(errno)) {
                return std::nullopt;
            }
            fail(QStringLiteral("read"), path, name, errno);
        }
    }
}

} // namespace

void setExtendedAttribute(const QString& path, const QString& name, const QByteArray& value)
{
    const QByteArray file = QFile::encodeName(path);
    if (::setxattr(
            file.constData(), storedName(name).constData(), value.constData(), static_cast<size_t>(value.size()), 0)
        != 0) {
        fail(QStringLiteral("write"), path, name, errno);
    }
}

std::optional<QByteArray> extendedAttribute(const QString& path, const QString& name)
{
    const QByteArray file = QFile::encodeName(path);
    if (auto value = readAttribute(file, storedName(name), path, name)) {
        return value;
    }
    return readAttribute(file, name.toUtf8(), path, name);
}

void removeExtendedAttribute(const QString& path, const QString& name)
{
    // Only the "user." form is ours to remove; a bare name on Linux could only name another namespace.
    const QByteArray file = QFile::encodeName(path);
    if (::removexattr(file.constData(), storedName(name).constData()) != 0 && errno != ENODATA) {
        fail(QStringLiteral("remove"), path, name, errno);
    }
}

} // namespace platform::files
