#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tf {

// One element of an XmlDocument: its name, attributes in file order, the text directly inside
// it and its child elements in file order.
class XmlElement {
  public:
    const std::string& getName() const { return m_name; }
    const std::string& getText() const { return m_text; }
    const std::vector<std::pair<std::string, std::string>>& getAttributes() const {
        return m_attributes;
    }
    // The value of attribute `name`, or nullptr when the element has none.
    const std::string* getAttribute(const std::string& name) const;
    const std::vector<XmlElement>& getChildren() const { return m_children; }
    // The first child element called `name`, or nullptr.
    const XmlElement* getChild(const std::string& name) const;

  private:
    friend class XmlDocument;

    std::string m_name;
    std::string m_text;
    std::vector<std::pair<std::string, std::string>> m_attributes;
    std::vector<XmlElement> m_children;
};

// A small read-only XML tree for the game's data files. A document that is not well-formed is
// rejected as a whole, with one log line, and leaves the tree empty.
class XmlDocument {
  public:
    // Parses `data`; `name` only appears in the log line. False when malformed.
    bool parse(const char* data, size_t size, const std::string& name);
    // Reads `filename` through FileUtils (search paths, decode hook) and parses it. False when
    // the file is missing (not logged: the caller knows what it was for) or malformed.
    bool loadFile(const std::string& filename);

    // The top-level elements in file order.
    const std::vector<XmlElement>& getElements() const { return m_elements; }
    // The first top-level element called `name`, or nullptr.
    const XmlElement* getElement(const std::string& name) const;

  private:
    std::vector<XmlElement> m_elements;
};

}  // namespace tf
