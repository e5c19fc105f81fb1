#pragma once
// Small readers and writers shared by the alarm file's elements.

#include "Interval.h"

#include <stdexcept>
#include <string>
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
// Leaves value unchanged when the attribute is missing or not an integer.
template <typename T>
void ReadInt(const tinyxml2::XMLElement* element, const char* attribute, T& value) {
    int number = 0;
    if (element && element->QueryIntAttribute(attribute, &number) == tinyxml2::XML_SUCCESS)
        value = static_cast<T>(number);
}
// magnitude (unchanged when missing) and type (unchanged when missing, minutes when unknown).
void ReadInterval(const tinyxml2::XMLElement* element, Interval& interval);
void WriteInterval(tinyxml2::XMLElement& element, const Interval& interval);

tinyxml2::XMLElement* AddChild(tinyxml2::XMLNode& parent, const char* name);
tinyxml2::XMLElement* AddTextChild(tinyxml2::XMLNode& parent, const char* name, const std::string& text);
// As a CDATA section, unless the text holds the sequence that would end one.
tinyxml2::XMLElement* AddCDataChild(tinyxml2::XMLNode& parent, const char* name, const std::string& text);

} // namespace Xml
