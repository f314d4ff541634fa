#include "DocumentSignature.hpp"

#include <Common/DebugLog.hpp>

#include <QFile>
#include <QtEndian>

#include <cstdint>

namespace fennic_import::detail {

namespace {

constexpr std::uint32_t zipSignature = 0x04034B50;
// "ZQfn" with its first character in the most significant byte, read little-endian.
constexpr std::uint32_t disguisedSignature = 0x5A51666E;

} // namespace

std::optional<std::array<char, 4>> repairedFirstWord(const QString& path)
{
    QFile file(path);
    std::uint32_t word = 0;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(4);
        if (head.size() == 4) {
            word = qFromLittleEndian<std::uint32_t>(head.constData());
        }
    }
    if (word == disguisedSignature) {
        return std::array<char, 4> { 0x50, 0x4B, 0x03, 0x04 };
    }
    if (word != zipSignature) {
        common::debugLog(common::DLogWarningLevel::warning,
            QStringLiteral("WARNING UNEXPECTED PACKAGE SIGNATURE: %1").arg(word, 8, 16, QLatin1Char('0')).toUpper());
    }
    return std::nullopt;
}

} // namespace fennic_import::detail
