#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace platform::archive::detail {

// Numbers written the shortest way that reads back exactly.
QString formatNumber(double value);
QString formatNumber(float value);

// "{1, 2}" for {1, 2}; "{{1, 2}, {3, 4}}" when grouped in pairs; `open`/`close` choose the brackets.
QString formatNumbers(const std::vector<double>& values, bool pairs = false, char open = '{', char close = '}');

// Reads exactly `count` finite numbers separated by braces, brackets, commas and spaces; nullopt otherwise.
std::optional<std::vector<double>> parseNumbers(const QString& text, std::size_t count);

} // namespace platform::archive::detail
