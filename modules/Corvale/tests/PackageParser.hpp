#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace corvale_test {

struct ParsedEntry {
    QString name;
    std::uint16_t method = 0;
    QByteArray data;
    bool crcMatches = false;
};

// The entries of a zip file walked from its local headers, independently of the library the code uses: the first
// word is taken as it is (the caller puts back a replaced one), every entry's CRC-32 is recomputed, and the
// central directory must list the same names in the same order. Fails the test on anything else.
[[nodiscard]] std::vector<ParsedEntry> parseZip(QByteArray bytes);

} // namespace corvale_test
