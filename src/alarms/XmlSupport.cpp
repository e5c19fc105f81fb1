/*
 * Helpers that read alarm-file values from tinyxml2 elements and write elements through an
 * XMLPrinter. The readers accept a null element or a missing attribute: they return empty or
 * false, or leave the target unchanged. Each Writer method opens its element, adds the content and
 * closes it, so the calls nest in document order.
 */
#include "XmlSupport.h"

#include "AsciiText.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace Xml {

// A null on either side gives false instead of comparing.
bool EqualsNoCase(const char* a, const char* b) {
    return a && b && Brask::EqualsNoCase(a, b);
}

// Returns false and leaves value alone on null, on no digits, past 32 bits or outside int. Text
// after the digits is ignored, so "12abc" reads 12.
bool ParseInt(const char* text, int& value) {
    if (!text) return false;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    int base = 10;
    // Hexadecimal only when a hex digit follows "0x": "0xg" stays decimal and reads 0.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(text[2]))) {
        base = 16;
        text += 2;
    }
    std::int64_t number = 0;
    int digits = 0;
    for (;; ++text, ++digits) {
        const char c = *text;
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
            d = Brask::AsciiLower(c) - 'a' + 10;
        else
            break;
        number = number * base + d;
        // Checked after each digit, so the 64-bit sum can never overflow.
        if (number > 0xFFFFFFFFLL) return false;
    }
    if (digits == 0) return false;
    if (negative) number = -number;
    // Hexadecimal numbers fill all 32 bits, as the library reads them.
    if (base == 16 && number > 0x7FFFFFFF) number -= 0x100000000LL;
    if (number < INT32_MIN || number > INT32_MAX) return false;
    value = static_cast<int>(number);
    return true;
}

bool ReadYes(const tinyxml2::XMLElement* element, const char* attribute) {
    return element && EqualsNoCase(element->Attribute(attribute), "yes");
}

std::string_view TextView(const tinyxml2::XMLElement* element) {
    const char* text = element ? element->GetText() : nullptr;
    return text ? std::string_view(text) : std::string_view();
}

std::string Text(const tinyxml2::XMLElement* element) {
    const char* text = element ? element->GetText() : nullptr;
    return text ? text : "";
}

void ReadInterval(const tinyxml2::XMLElement* element, Interval& interval) {
    if (!element) return;
    ReadInt(element, "magnitude", interval.magnitude);
    if (const char* type = element->Attribute("type")) interval.type = Interval::UnitFromName(type);
}

void Writer::TextElement(const char* name, const std::string& text) {
    Open(name);
    // The XML library drops a text of white space alone as the space between
    // elements; as a CDATA section it reads back.
    const bool blank = !text.empty() && text.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
    m_printer.PushText(text.c_str(), blank);
    Close();
}

void Writer::CDataElement(const char* name, const std::string& text) {
    Open(name);
    // When the text holds "]]>", it is escaped instead, because a CDATA section cannot hold that
    // sequence.
    m_printer.PushText(text.c_str(), text.find("]]>") == std::string::npos);
    Close();
}

void Writer::IntervalElement(const char* name, const Interval& interval) {
    Open(name);
    Attribute("magnitude", interval.magnitude);
    Attribute("type", Interval::UnitName(interval.type).c_str());
    Close();
}

} // namespace Xml
