#pragma once
// Small readers and writers shared by the alarm file's elements.

#include "Interval.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tinyxml2.h>

// An alarm element that is not an alarm: the alarm is dropped, the others are read.
struct AlarmSchemaError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A fault that makes the whole file unreadable.
struct FileFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace Xml {

bool EqualsNoCase(const char* a, const char* b);
// True only when the attribute is present and says "yes" in any case.
bool ReadYes(const tinyxml2::XMLElement* element, const char* attribute);
// The element's text, or empty.
std::string Text(const tinyxml2::XMLElement* element);
std::string_view TextView(const tinyxml2::XMLElement* element);

// The first child element of each given name, found in one pass over the
// children (an alarm has about twenty, looked up one name at a time otherwise).
template <std::size_t N>
class ChildIndex {
public:
    ChildIndex(const tinyxml2::XMLElement& parent, const char* const (&names)[N]) {
        // Children usually come in the order of the names: try the name after
        // the last one found first.
        std::size_t next = 0;
        for (const tinyxml2::XMLElement* c = parent.FirstChildElement(); c; c = c->NextSiblingElement()) {
            const char* name = c->Name();
            for (std::size_t k = 0; k < N; ++k) {
                const std::size_t i = (next + k) % N;
                if (!m_found[i] && name[0] == names[i][0] && std::strcmp(name, names[i]) == 0) {
                    m_found[i] = c;
                    next = i + 1;
                    break;
                }
            }
        }
    }
    const tinyxml2::XMLElement* operator[](std::size_t i) const { return m_found[i]; }

private:
    const tinyxml2::XMLElement* m_found[N] = {};
};
// A signed 32-bit decimal (or 0x hexadecimal) number as the XML library reads
// one, without its sscanf: files hold tens of thousands of them.
bool ParseInt(const char* text, int& value);
// Leaves value unchanged when the attribute is missing or not an integer.
template <typename T>
void ReadInt(const tinyxml2::XMLElement* element, const char* attribute, T& value) {
    int number = 0;
    if (element && ParseInt(element->Attribute(attribute), number)) value = static_cast<T>(number);
}
// magnitude (unchanged when missing) and type (unchanged when missing, minutes when unknown).
void ReadInterval(const tinyxml2::XMLElement* element, Interval& interval);

// Writes elements straight to the printer, in document order, without
// building a document first: saving is a single pass over the alarms.
class Writer {
public:
    explicit Writer(tinyxml2::XMLPrinter& printer) : m_printer(printer) {}

    void Open(const char* name) { m_printer.OpenElement(name, false); }
    void Close() { m_printer.CloseElement(false); }
    // Attributes follow Open, before any child.
    void Attribute(const char* name, const char* value) { m_printer.PushAttribute(name, value); }
    void Attribute(const char* name, int value) { m_printer.PushAttribute(name, value); }
    void Attribute(const char* name, unsigned value) { m_printer.PushAttribute(name, value); }
    // An unsigned field, in the form the reader parses every number: a signed
    // 32-bit integer. Above 2^31 - 1 (only an older file converted or a
    // hand-made one holds such values) the same bits are written as a negative number.
    void UnsignedAttribute(const char* name, std::uint32_t value) {
        m_printer.PushAttribute(name, static_cast<int>(value));
    }

    void Text(const std::string& text) { m_printer.PushText(text.c_str(), false); }
    void Empty(const char* name) {
        Open(name);
        Close();
    }
    // As escaped character data; a text of white space alone as a CDATA section.
    void TextElement(const char* name, const std::string& text);
    // As a CDATA section, unless the text holds the sequence that would end one.
    void CDataElement(const char* name, const std::string& text);
    void IntervalElement(const char* name, const Interval& interval);

private:
    tinyxml2::XMLPrinter& m_printer;
};

} // namespace Xml
