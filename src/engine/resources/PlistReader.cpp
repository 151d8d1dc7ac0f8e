/*
 * Turns the text of an XML property list into a tree of Values. parse hands the bytes to tinyxml2,
 * steps past an outer plist element and gives the first element to a Parser, whose element method
 * picks a reader by tag name. Its dict and array readers call element again for what they contain,
 * one level deeper each time. A false from any level passes straight up, so parse logs the one
 * stored message and returns a null Value instead of a half-built tree. parseMap and parseVector
 * add a check of the root's kind.
 */
#include "engine/resources/PlistReader.h"

#include <tinyxml2.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/TextNumbers.h"

namespace tf {

namespace {

// Integers that fit 32 bits keep their bit pattern (editors write collision masks such as
// 4294967295); anything wider can only be kept approximately, as a real.
bool parseInteger(std::string_view text, Value& out) {
    // from_chars accepts a minus sign but no plus sign, so a leading plus is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Digits too long even for 64 bits, such as 99999999999999999999, are read a second time as a
    // real; text after the digits still makes them fail.
    if (error == std::errc::result_out_of_range) {
        double approximate = 0;
        const auto [realEnd, realError] =
            std::from_chars(text.data(), text.data() + text.size(), approximate);
        if (realError != std::errc() || realEnd != text.data() + text.size()) return false;
        out = Value(approximate);
        return true;
    }
    if (error != std::errc() || end != text.data() + text.size()) return false;
    // Three ranges: 70000 stays an int, 4294967295 goes through uint32_t and comes out as the int
    // -1, and 4294967296 or -3000000000 becomes a double.
    if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
        out = Value(static_cast<int>(number));
    } else if (number > 0 && number <= static_cast<long long>(UINT32_MAX)) {
        out = Value(static_cast<int>(static_cast<uint32_t>(number)));
    } else {
        out = Value(static_cast<double>(number));
    }
    return true;
}

// The number must fill the whole text: "1.5" passes, while "1.5x" stops before the x and fails,
// and so does empty text. from_chars ignores the locale, so the decimal separator is a point on
// any system.
bool parseReal(std::string_view text, Value& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = Value(number);
    return true;
}

class Parser {
  public:
    // Writes `out` only on success. dict and array build their container in a local and move it
    // out at the end, so a failure deep inside leaves the caller's Value untouched.
    bool element(const tinyxml2::XMLElement* node, int depth, Value& out) {
        // tinyxml2 already bounds the nesting; this keeps our own recursion bounded too.
        if (depth > kMaxDepth) return fail("nesting too deep");
        const char* tag = node->Name();
        if (std::strcmp(tag, "dict") == 0) return dict(node, depth, out);
        if (std::strcmp(tag, "array") == 0) return array(node, depth, out);
        if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "date") == 0 ||
            std::strcmp(tag, "data") == 0) {
            // GetText gives null for an element without text, so an empty string element becomes
            // "". The number tags below turn null into empty text too, but there it fails and the
            // document is rejected.
            const char* text = node->GetText();
            out = Value(std::string(text ? text : ""));
            return true;
        }
        if (std::strcmp(tag, "integer") == 0) {
            if (!parseInteger(trimmed(node->GetText() ? node->GetText() : ""), out))
                return fail("bad integer", node);
            return true;
        }
        if (std::strcmp(tag, "real") == 0) {
            if (!parseReal(trimmed(node->GetText() ? node->GetText() : ""), out))
                return fail("bad real", node);
            return true;
        }
        if (std::strcmp(tag, "true") == 0) {
            out = Value(true);
            return true;
        }
        if (std::strcmp(tag, "false") == 0) {
            out = Value(false);
            return true;
        }
        return fail("unknown element", node);
    }

    const std::string& error() const { return m_error; }

  private:
    // The root is at depth 0, so an element at depth 128 is still read and one at 129 fails.
    static constexpr int kMaxDepth = 128;

    bool dict(const tinyxml2::XMLElement* node, int depth, Value& out) {
        ValueMap map;
        // Children come in pairs, a key and then its value. The loop steps from the value to the
        // next key, so two keys in a row make the second one the first one's value, and it fails
        // in element as an unknown tag.
        for (const tinyxml2::XMLElement* key = node->FirstChildElement(); key;) {
            if (std::strcmp(key->Name(), "key") != 0) return fail("expected a key", key);
            const tinyxml2::XMLElement* value = key->NextSiblingElement();
            if (!value) return fail("key without a value", key);
            const char* name = key->GetText();
            Value item;
            if (!element(value, depth + 1, item)) return false;
            // A key that occurs twice keeps its later value, and a key without text is stored
            // under the empty name.
            map[name ? name : ""] = std::move(item);
            key = value->NextSiblingElement();
        }
        out = Value(std::move(map));
        return true;
    }

    bool array(const tinyxml2::XMLElement* node, int depth, Value& out) {
        ValueVector items;
        for (const tinyxml2::XMLElement* child = node->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            Value item;
            if (!element(child, depth + 1, item)) return false;
            items.push_back(std::move(item));
        }
        out = Value(std::move(items));
        return true;
    }

    bool fail(const char* what, const tinyxml2::XMLElement* node = nullptr) {
        m_error = what;
        if (node) {
            m_error += " <";
            m_error += node->Name();
            m_error += "> on line " + std::to_string(node->GetLineNum());
        }
        return false;
    }

    std::string m_error;
};

}  // namespace

Value PlistReader::parse(const char* data, size_t size, const std::string& name) {
    if (!data || size == 0) {
        log("property list %s is empty", name.c_str());
        return {};
    }
    // The document owns every node the parser walks over. The Values get copies of the text, so
    // the result may outlive it.
    tinyxml2::XMLDocument document;
    if (document.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        log("property list %s is not valid XML: %s", name.c_str(), document.ErrorStr());
        return {};
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    // The plist wrapper is optional: a document whose root is a dict is read from that dict.
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    if (!root) {
        log("property list %s holds no value", name.c_str());
        return {};
    }
    Parser parser;
    Value result;
    if (!parser.element(root, 0, result)) {
        log("property list %s is malformed: %s", name.c_str(), parser.error().c_str());
        return {};
    }
    return result;
}

ValueMap PlistReader::parseMap(const char* data, size_t size, const std::string& name) {
    const Value root = parse(data, size, name);
    // A null root comes only from a failure that parse has logged already, so no second line is
    // written here.
    if (root.isNull()) return {};
    if (root.getType() != Value::Type::Map) {
        log("property list %s does not hold a dictionary", name.c_str());
        return {};
    }
    return root.asValueMap();
}

ValueVector PlistReader::parseVector(const char* data, size_t size, const std::string& name) {
    const Value root = parse(data, size, name);
    if (root.isNull()) return {};
    if (root.getType() != Value::Type::Vector) {
        log("property list %s does not hold an array", name.c_str());
        return {};
    }
    return root.asValueVector();
}

}  // namespace tf
