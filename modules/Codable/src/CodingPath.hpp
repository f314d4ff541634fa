#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace codable {

// Where in a document a reader is, for error details: keys and array positions from the root.
class CodingPath {
public:
    using Segment = std::variant<QString, qsizetype>;

    // Enters a key or position for the guard's lifetime.
    class Guard {
    public:
        Guard(CodingPath& path, Segment segment);
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        CodingPath& path_;
    };

    [[nodiscard]] std::size_t depth() const { return segments_.size(); }
    // "composition.composedElements[2].startTick"; empty at the root.
    [[nodiscard]] std::string text() const;
    // The text with one more key, for an error at a key that is not entered.
    [[nodiscard]] std::string text(const QString& key) const;

    // Joins a path with the key path that a nested reader reported.
    [[nodiscard]] static std::string joined(const std::string& prefix, const std::string& suffix);

private:
    std::vector<Segment> segments_;
};

} // namespace codable
