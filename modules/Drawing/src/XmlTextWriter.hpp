#pragma once

#include <QString>

#include <vector>

namespace drawing {

// Writes XML text in one fixed layout: each item on its own line, two blanks of indentation per level, elements
// without children closed by " />", no line break after the last item. (Qt's stream writer has its own layout.)
class XmlTextWriter {
public:
    // <?xml version="1.0" encoding="UTF-8" ?>
    void writeDeclaration();
    // The text as it is (no escaping) between "<!--" and "-->".
    void writeComment(const QString& text);
    // A markup declaration as it is, such as a document type.
    void writeRaw(const QString& text);
    void startElement(const QString& name);
    // In the start tag of the element started last; before any child.
    void attribute(const QString& name, const QString& value);
    void endElement();

    [[nodiscard]] const QString& text() const { return text_; }

private:
    struct Open {
        QString name;
        bool hasChildren = false;
    };

    // A line break and the indentation of the depth, unless nothing is written yet.
    void newLine();
    // Ends a pending start tag with ">" before a child is written.
    void closePendingStartTag();

    QString text_;
    std::vector<Open> open_;
    bool startTagPending_ = false;
};

// Attribute text: & < > " escaped; control characters other than tab, line feed and carriage return, and the
// non-characters U+FFFE and U+FFFF, dropped.
[[nodiscard]] QString escapedAttributeValue(const QString& value);

} // namespace drawing
