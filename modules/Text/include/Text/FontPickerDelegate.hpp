#pragma once

#include <QFont>

namespace text {

// Takes the font a font picker's user chose: a family (a descriptor of the family alone, without a size) or
// one of its faces.
class FontPickerDelegate {
public:
    virtual ~FontPickerDelegate() = default;
    virtual void fontPickerDidPickFontDescriptor(const QFont& descriptor) = 0;

protected:
    FontPickerDelegate() = default;
    FontPickerDelegate(const FontPickerDelegate&) = default;
    FontPickerDelegate& operator=(const FontPickerDelegate&) = default;
};

} // namespace text
