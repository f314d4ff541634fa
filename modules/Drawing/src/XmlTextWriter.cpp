#include "XmlTextWriter.hpp"

namespace drawing {

void XmlTextWriter::newLine()
{
    if (!text_.isEmpty()) {
        text_ += QLatin1Char('\n');
        text_ += QString(static_cast<qsizetype>(open_.size()) * 2, QLatin1Char(' '));
    }
}

void XmlTextWriter::closePendingStartTag()
{
    if (startTagPending_) {
        text_ += QLatin1Char('>');
        startTagPending_ = false;
    }
    if (!open_.empty()) {
        open_.back().hasChildren = true;
    }
}

void XmlTextWriter::writeDeclaration()
{
    newLine();
    text_ += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
}

void XmlTextWriter::writeComment(const QString& text)
{
    closePendingStartTag();
    newLine();
    text_ += QStringLiteral("<!--") + text + QStringLiteral("-->");
}

void XmlTextWriter::writeRaw(const QString& text)
{
    closePendingStartTag();
    newLine();
    text_ += text;
}

void XmlTextWriter::startElement(const QString& name)
{
    closePendingStartTag();
    newLine();
    text_ += QLatin1Char('<') + name;
    open_.push_back({ name, false });
    startTagPending_ = true;
}

void XmlTextWriter::attribute(const QString& name, const QString& value)
{
    text_ += QLatin1Char(' ') + name + QStringLiteral("=\"") + escapedAttributeValue(value) + QLatin1Char('"');
}

void XmlTextWriter::endElement()
{
    if (open_.empty()) {
        return;
    }
    const Open element = open_.back();
    open_.pop_back();
    if (startTagPending_) {
        text_ += QStringLiteral(" />");
        startTagPending_ = false;
        return;
    }
    newLine();
    text_ += QStringLiteral("</") + element.name + QLatin1Char('>');
}

QString escapedAttributeValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&':
            escaped += QStringLiteral("&amp;");
            break;
        case '<':
            escaped += QStringLiteral("&lt;");
            break;
        case '>':
            escaped += QStringLiteral("&gt;");
            break;
        case '"':
            escaped += QStringLiteral("&quot;");
            break;
        default:
            if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
                break;
            }
            escaped += c;
        }
    }
    return escaped;
}

} // namespace drawing
