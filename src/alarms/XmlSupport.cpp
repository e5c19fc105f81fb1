#include "XmlSupport.h"

#include <cctype>
#include <cstring>

namespace Xml {

bool EqualsNoCase(const char* a, const char* b) {
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

bool ReadYes(const tinyxml2::XMLElement* element, const char* attribute) {
    return element && EqualsNoCase(element->Attribute(attribute), "yes");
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

void WriteInterval(tinyxml2::XMLElement& element, const Interval& interval) {
    element.SetAttribute("magnitude", interval.magnitude);
    element.SetAttribute("type", Interval::UnitName(interval.type).c_str());
}

tinyxml2::XMLElement* AddChild(tinyxml2::XMLNode& parent, const char* name) {
    tinyxml2::XMLElement* child = parent.GetDocument()->NewElement(name);
    parent.InsertEndChild(child);
    return child;
}

tinyxml2::XMLElement* AddTextChild(tinyxml2::XMLNode& parent, const char* name, const std::string& text) {
    tinyxml2::XMLElement* child = AddChild(parent, name);
    child->InsertEndChild(parent.GetDocument()->NewText(text.c_str()));
    return child;
}

tinyxml2::XMLElement* AddCDataChild(tinyxml2::XMLNode& parent, const char* name, const std::string& text) {
    tinyxml2::XMLElement* child = AddChild(parent, name);
    tinyxml2::XMLText* node = parent.GetDocument()->NewText(text.c_str());
    node->SetCData(text.find("]]>") == std::string::npos);
    child->InsertEndChild(node);
    return child;
}

} // namespace Xml
