#include <Model/TextValues.hpp>

#include <QByteArray>

namespace model {

bool textEqual(const QString& a, const QString& b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool textEqual(const std::optional<QString>& a, const std::optional<QString>& b)
{
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || textEqual(*a, *b);
}

void hashText(platform::hashing::Hasher& hasher, const QString& text)
{
    const QByteArray utf8 = text.normalized(QString::NormalizationForm_C).toUtf8();
    hasher.combine(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void hashText(platform::hashing::Hasher& hasher, const std::optional<QString>& text)
{
    hasher.combine(text.has_value());
    if (text) {
        hashText(hasher, *text);
    }
}

void hashUuid(platform::hashing::Hasher& hasher, const QUuid& id)
{
    const QByteArray bytes = id.toRfc4122();
    hasher.combineBytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace model
