/*
 * Parses XML with tinyxml2 and copies the result into a tree of its own, so no tinyxml2 object
 * outlives parse(). loadFile() fetches the text and hands it to parse(), and both empty the old
 * tree before anything can fail. Lookups by name scan the elements in file order.
 */
#include "engine/resources/XmlDocument.h"

#include <tinyxml2.h>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

namespace tf {

namespace {

// With duplicate names the first one wins. The pointer leads into the vector, so it is good only
// until the tree is parsed again or destroyed.
const XmlElement* findByName(const std::vector<XmlElement>& elements, const std::string& name) {
    for (const XmlElement& element : elements) {
        if (element.getName() == name) return &element;
    }
    return nullptr;
}

}  // namespace

const std::string* XmlElement::getAttribute(const std::string& name) const {
    for (const auto& [key, value] : m_attributes) {
        if (key == name) return &value;
    }
    return nullptr;
}

const XmlElement* XmlElement::getChild(const std::string& name) const {
    return findByName(m_children, name);
}

const XmlElement* XmlDocument::getElement(const std::string& name) const {
    return findByName(m_elements, name);
}

bool XmlDocument::parse(const char* data, size_t size, const std::string& name) {
    m_elements.clear();
    tinyxml2::XMLDocument document;
    // Empty input is caught before tinyxml2 sees it, and the log line then uses its own word
    // instead of the parser's error.
    if (size == 0 || document.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        log("%s is not a well-formed XML document (%s)", name.c_str(),
            size == 0 ? "empty" : document.ErrorStr());
        return false;
    }
    // tinyxml2 limits the nesting depth while parsing, so this recursion stays shallow.
    struct Copier {
        // As a local struct of an XmlDocument member function, Copier shares its friend access to
        // XmlElement's private fields; a free function could not fill them.
        static XmlElement copy(const tinyxml2::XMLElement& from) {
            XmlElement to;
            to.m_name = from.Name();
            for (const tinyxml2::XMLAttribute* a = from.FirstAttribute(); a; a = a->Next()) {
                to.m_attributes.emplace_back(a->Name(), a->Value());
            }
            for (const tinyxml2::XMLNode* node = from.FirstChild(); node;
                 node = node->NextSibling()) {
                if (const tinyxml2::XMLElement* child = node->ToElement()) {
                    to.m_children.push_back(copy(*child));
                } else if (const tinyxml2::XMLText* text = node->ToText()) {
                    // Text pieces around child elements are joined without a separator: a<b/>c
                    // yields the text "ac" and one child b. Comments and other node kinds are
                    // dropped.
                    to.m_text += text->Value();
                }
            }
            return to;
        }
    };
    for (const tinyxml2::XMLElement* element = document.FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        m_elements.push_back(Copier::copy(*element));
    }
    return true;
}

bool XmlDocument::loadFile(const std::string& filename) {
    // parse() clears too, but a missing file returns before reaching it, and the old tree must not
    // survive that.
    m_elements.clear();
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(filename)) return false;
    const std::string text = files->getStringFromFile(filename);
    return parse(text.data(), text.size(), filename);
}

}  // namespace tf
