/*
 * Walks a node tree depth first and appends JSON to one shared string. dump finds the transform
 * above the starting node, and appendNode multiplies each node's own transform onto it and hands
 * the product down, so no node has to climb back to the root. Text passes through appendString and
 * floats through appendNumber, which keep the output valid JSON whatever a node holds. Nodes are
 * taken as const and the children are sorted in a copy.
 */
#include "app/NodeDumper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/scene/Node.h"

namespace tf::app {

namespace {

// Length of the valid UTF-8 sequence at the start of `text`, or 0 when it is not one.
size_t utf8SequenceLength(std::string_view text) {
    // Bytes are read as unsigned, since a signed char would turn 0xC3 negative and spoil the
    // shifts and comparisons below. The text must not be empty.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || length > text.size()) return 0;
    // The mask strips the length bits from the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For C3 A9 the lead gives 3, and 3 shifted by 6 plus 0x29 gives U+00E9.
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length, so entry 0 is a filler. C0 80 decodes to 0, below the 0x80
    // that two bytes must reach, and is refused.
    if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

void NodeDumper::appendString(std::string& out, std::string_view text) {
    out += '"';
    while (!text.empty()) {
        size_t length = utf8SequenceLength(text);
        if (length == 0) {
            // Skips a single byte, not the length the lead byte promised, so good text right after
            // a broken sequence survives: C3 followed by 'a' becomes U+FFFD and 'a'.
            out += "\xEF\xBF\xBD";
            text.remove_prefix(1);
            continue;
        }
        // A lead byte of 0x80 or more matches no case and fails the control test, so the whole
        // sequence is copied as it stands.
        char c = text[0];
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out.append(text.substr(0, length));
                }
        }
        text.remove_prefix(length);
    }
    out += '"';
}

void NodeDumper::appendNumber(std::string& out, float value) {
    // JSON has no spelling for NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The shortest form of a float takes far fewer than 32 characters, so the conversion cannot
    // run out of room. It also ignores the locale, so no decimal comma can slip in.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void NodeDumper::appendNode(std::string& out, const Node& node,
                            const AffineTransform& parentToWorld) {
    const AffineTransform toWorld = parentToWorld * node.getNodeToParentTransform();
    const Size& size = node.getContentSize();
    // The node's own rectangle starts at 0,0 whatever its anchor; position and anchor have to come
    // in through the transform.
    const Rect box = toWorld.apply(Rect(0.f, 0.f, size.width, size.height));

    // The comma depends on the last character written: none right after the opening brace, one
    // otherwise. A text value ending in '{' does no harm, because its closing quote comes after
    // it.
    auto key = [&](const char* name) {
        if (out.back() != '{') out += ',';
        out += '"';
        out += name;
        out += "\":";
    };
    auto number = [&](const char* name, float value) {
        key(name);
        appendNumber(out, value);
    };
    out += '{';
    key("type");
    appendString(out, node.getTypeName());
    key("name");
    appendString(out, node.getName());
    key("tag");
    out += std::to_string(node.getTag());
    number("x", node.getPositionX());
    number("y", node.getPositionY());
    number("anchorX", node.getAnchorPoint().x);
    number("anchorY", node.getAnchorPoint().y);
    number("width", size.width);
    number("height", size.height);
    number("scaleX", node.getScaleX());
    number("scaleY", node.getScaleY());
    number("rotation", node.getRotation());
    key("visible");
    out += node.isVisible() ? "true" : "false";
    key("opacity");
    out += std::to_string(node.getOpacity());
    const Color3B& color = node.getColor();
    key("color");
    out += '[' + std::to_string(color.r) + ',' + std::to_string(color.g) + ',' +
           std::to_string(color.b) + ']';
    // An empty text leaves the key out altogether, so a reader must be ready for its absence; the
    // same goes for the image below.
    if (std::string text = node.getDumpText(); !text.empty()) {
        key("text");
        appendString(out, text);
    }
    if (std::string image = node.getDumpImage(); !image.empty()) {
        key("image");
        appendString(out, image);
    }
    key("box");
    out += '[';
    appendNumber(out, box.origin.x);
    out += ',';
    appendNumber(out, box.origin.y);
    out += ',';
    appendNumber(out, box.size.width);
    out += ',';
    appendNumber(out, box.size.height);
    out += ']';

    // Drawing order, without touching the tree: a dump must not change what it looks at.
    std::vector<const Node*> children(node.getChildren().begin(), node.getChildren().end());
    // Lower z-order comes first and equal ones go by arrival: z 0 arrived ninth is written before
    // z 1 arrived fifth.
    std::stable_sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder())
            return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    key("children");
    out += '[';
    for (size_t i = 0; i < children.size(); ++i) {
        if (i) out += ',';
        appendNode(out, *children[i], toWorld);
    }
    out += "]}";
}

std::string NodeDumper::dump(const Node& root) {
    std::string out;
    const Node* parent = root.getParent();
    // Starting from the parent's world transform keeps "box" in window points even when the dump
    // begins in the middle of a tree.
    appendNode(out, root, parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY);
    return out;
}

}  // namespace tf::app
