#include "CodingPath.hpp"

namespace codable {

CodingPath::Guard::Guard(CodingPath& path, Segment segment)
    : path_(path)
{
    path_.segments_.push_back(std::move(segment));
}

CodingPath::Guard::~Guard()
{
    path_.segments_.pop_back();
}

std::string CodingPath::text() const
{
    std::string text;
    for (const Segment& segment : segments_) {
        if (const QString* key = std::get_if<QString>(&segment)) {
            text = joined(text, key->toStdString());
        } else {
            text += "[" + std::to_string(std::get<qsizetype>(segment)) + "]";
        }
    }
    return text;
}

std::string CodingPath::text(const QString& key) const
{
    return joined(text(), key.toStdString());
}

std::string CodingPath::joined(const std::string& prefix, const std::string& suffix)
{
    if (prefix.empty()) {
        return suffix;
    }
    if (suffix.empty()) {
        return prefix;
    }
    return suffix.front() == '[' ? prefix + suffix : prefix + "." + suffix;
}

} // namespace codable
