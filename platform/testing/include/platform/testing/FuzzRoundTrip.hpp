#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

namespace platform::testing {

// Stops a fuzz run with a message; libFuzzer keeps the input that got here as a finding.
[[noreturn]] inline void fuzzFinding(const std::string& what)
{
    std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

namespace detail {

template <typename Step> auto mustSucceed(const char* what, Step step)
{
    try {
        return step();
    } catch (const std::exception& error) {
        fuzzFinding(std::string(what) + ": " + error.what());
    }
}

// With PLUMO_FUZZ_KEEP set to a folder, the two writings of a value that changed are kept there as
// written-once and written-twice, to compare.
inline void keepForInspection(const QByteArray& once, const QByteArray& twice)
{
    const QString folder = qEnvironmentVariable("PLUMO_FUZZ_KEEP");
    if (folder.isEmpty()) {
        return;
    }
    for (const auto& [name, bytes] : { std::pair { "written-once", &once }, std::pair { "written-twice", &twice } }) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(*bytes);
        }
    }
}

} // namespace detail

// What every fuzz target checks of an input its decoder accepted: the decoded value encodes, the encoded
// bytes decode again, and encoding that second value gives the same bytes (or bytes `same` accepts as the same
// value, for formats whose writers may choose between equal forms). A reader that accepts what the writer
// refuses, or a value that drifts on each save, is a finding. `decode` throws when it reads nothing.
template <typename Value, typename Encode, typename Decode, typename Same>
void requireRoundTrip(const Value& decoded, Encode encode, Decode decode, Same same)
{
    const QByteArray once = detail::mustSucceed("a decoded value does not encode", [&] { return encode(decoded); });
    const Value again = detail::mustSucceed("what was written does not read back", [&] { return decode(once); });
    const QByteArray twice
        = detail::mustSucceed("a value read back does not encode", [&] { return encode(again); });
    if (!same(once, twice)) {
        detail::keepForInspection(once, twice);
        fuzzFinding("the value changed on its way back: writing it again gives other bytes");
    }
}

template <typename Value, typename Encode, typename Decode>
void requireRoundTrip(const Value& decoded, Encode encode, Decode decode)
{
    requireRoundTrip(decoded, std::move(encode), std::move(decode),
        [](const QByteArray& once, const QByteArray& twice) { return once == twice; });
}

} // namespace platform::testing
