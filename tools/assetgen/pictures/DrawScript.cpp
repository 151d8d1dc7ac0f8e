/*
 * Turns the textual drawing operations into pixels on a Canvas. Text first goes through expand,
 * which replaces macro calls, and then through draw, which splits it into operations and tokens
 * for runOp. There shapes become signed distance functions, words become masks from the FontBook,
 * and icons call runOp again on a layer of their own. Colours, macros and icons are looked up by
 * name while this happens, so they must be defined beforehand. Failures return false with a
 * message and stop at the first bad operation; what was drawn before it stays on the canvas.
 */
#include "pictures/DrawScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "pictures/FontBook.h"
#include "pictures/TextBook.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Pt {
    float x, y;
};

float len(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Projects p onto the line through a and b and clamps the foot to the segment. With a = (0,0), b =
// (10,0) and p = (13,4), h is 1.3 clamped to 1 and the distance is len(3,4) = 5. When both ends
// coincide h stays 0, which avoids a division by zero and measures from a.
float segmentDistance(Pt p, Pt a, Pt b) {
    const float bax = b.x - a.x, bay = b.y - a.y;
    const float pax = p.x - a.x, pay = p.y - a.y;
    const float l2 = bax * bax + bay * bay;
    const float h = l2 > 0 ? std::clamp((pax * bax + pay * bay) / l2, 0.0f, 1.0f) : 0.0f;
    return len(pax - bax * h, pay - bay * h);
}

// Exact signed distance to a simple polygon (negative inside, even-odd rule).
float polygonDistance(const std::vector<Pt>& v, Pt p) {
    float d = 1e9f;
    bool inside = false;
    // Starting j at the last vertex includes the closing edge, so callers need not repeat the
    // first point.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, segmentDistance(p, v[j], v[i]));
        // Comparing with > on both ends counts a vertex shared by two edges once. It also rules
        // out horizontal edges, so the division below never has a zero divisor.
        const bool crosses = (v[i].y > p.y) != (v[j].y > p.y);
        if (crosses && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
            inside = !inside;
        }
    }
    return inside ? -d : d;
}

float roundRectDistance(float x, float y, float w, float h, float r, Pt p) {
    const float hx = w / 2, hy = h / 2;
    // A radius beyond half the smaller side would turn the corners inside out, so w = 40, h = 20,
    // r = 50 uses 10 and gives a pill.
    r = std::clamp(r, 0.0f, std::min(hx, hy));
    const float qx = std::fabs(p.x - (x + hx)) - hx + r;
    const float qy = std::fabs(p.y - (y + hy)) - hy + r;
    // The first term measures points beyond the corner centres, the second is the negative depth
    // of points further in; taking r off rounds the corners.
    return len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Small deterministic generator for scattered decoration (the same on every machine).
struct Lcg {
    uint64_t state;
    float next() {
        // The mask keeps 48 bits of state. The upper 24 of them form the result, which a float
        // holds exactly, so it lies in [0, 1) and never reaches 1.
        state = (state * 0x5DEECE66DULL + 0xB) & ((1ULL << 48) - 1);
        return float(state >> 24) / float(1ULL << 24);
    }
};

// The whole token has to be a number: "12px" fails because strtof stops before the end. A failed
// call may still have written to out.
bool isNumber(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0';
}

// "12", "50%", "100%-8": pixels, or a share of `ref` with an optional pixel offset.
bool parseLength(const std::string& token, float ref, float& out) {
    const size_t pct = token.find('%');
    if (pct == std::string::npos) return isNumber(token, out);
    float share = 0;
    if (!isNumber(token.substr(0, pct), share)) return false;
    // With ref = 64, "100%-8" gives 64 here, and the remaining "-8" then makes it 56. The sign
    // belongs to the offset, so "+8" works the same way.
    out = share / 100.0f * ref;
    const std::string rest = token.substr(pct + 1);
    if (rest.empty()) return true;
    float offset = 0;
    if (!isNumber(rest, offset)) return false;
    out += offset;
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// A ';' inside quotes or braces does not split, which lets a macro argument hold several
// operations. An unclosed quote or brace therefore pulls the rest of the text into one operation.
std::vector<std::string> DrawScript::splitOps(const std::string& ops) {
    std::vector<std::string> out;
    std::string current;
    bool quoted = false;
    int braces = 0;
    for (char c : ops) {
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '{') ++braces;
        if (!quoted && c == '}' && braces > 0) --braces;
        if (c == ';' && !quoted && braces == 0) {
            out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    out.push_back(current);
    std::vector<std::string> nonEmpty;
    // Blank pieces are dropped, so the " ; " that expand puts after each operation does not create
    // empty ones.
    for (auto& op : out) {
        if (op.find_first_not_of(" \t\r\n") != std::string::npos) nonEmpty.push_back(op);
    }
    return nonEmpty;
}

// Quotes and braces stay in the tokens, because later steps depend on them: runOp tells literal
// words from an "@key" by the quotes, and expand recognises a grouped argument by its braces. An
// empty pair of quotes still counts as a token.
std::vector<std::string> DrawScript::tokenize(const std::string& op) {
    std::vector<std::string> out;
    std::string current;
    bool quoted = false;
    bool any = false;
    int braces = 0;
    for (char c : op) {
        if (c == '"' && braces == 0) {
            quoted = !quoted;
            current += c;
            any = true;
        } else if (!quoted && (c == '{' || c == '}')) {
            braces += c == '{' ? 1 : (braces > 0 ? -1 : 0);
            current += c;
            any = true;
        } else if (!quoted && braces == 0 && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (any) out.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) out.push_back(current);
    return out;
}

// Each pass replaces the "use" operations it finds, and calls inside the inserted bodies wait for
// the next pass. Success needs a pass that changes nothing, so of the eight passes at most seven
// can replace something; a macro that calls itself ends in the error instead of looping. The
// result is written to out only on success.
bool DrawScript::expand(const std::string& ops, std::string& out, std::string& error) const {
    std::string text = ops;
    for (int depth = 0; depth < 8; ++depth) {
        bool changed = false;
        std::string next;
        for (const std::string& op : splitOps(text)) {
            std::vector<std::string> t = tokenize(op);
            if (!t.empty() && t[0] == "use") {
                if (t.size() < 2 || !m_macros.count(t[1])) {
                    error = "unknown macro \"" + (t.size() > 1 ? t[1] : std::string()) + "\"";
                    return false;
                }
                std::string body = m_macros.at(t[1]);
                for (int k = 9; k >= 1; --k) {
                    const std::string marker = "$" + std::to_string(k);
                    // Argument k sits at t[k + 1], after "use" and the macro's name: in "use box
                    // 10 red", $1 is "10" and $2 is "red". Markers without an argument become
                    // empty text.
                    std::string value = static_cast<size_t>(k) + 1 < t.size() ? t[k + 1] : "";
                    // {…} passes operations or several numbers as one argument.
                    if (value.size() >= 2 && value.front() == '{' && value.back() == '}') {
                        value = value.substr(1, value.size() - 2);
                    }
                    size_t at = 0;
                    while ((at = body.find(marker, at)) != std::string::npos) {
                        body.replace(at, marker.size(), value);
                        // Moving past the inserted value keeps an argument that contains its own
                        // marker from being replaced forever.
                        at += value.size();
                    }
                }
                next += body + " ; ";
                changed = true;
            } else {
                next += op + " ; ";
            }
        }
        text = next;
        if (!changed) {
            out = text;
            return true;
        }
    }
    error = "macros nest too deeply";
    return false;
}

bool DrawScript::usesLanguage(const std::string& expandedOps) {
    return !textKeys(expandedOps).empty();
}

// Needs expanded operations, since a text inside a macro is hidden behind its "use" until then.
// Keys come back without the '@', in drawing order and with duplicates kept; quoted words and a
// lone "@" are passed over.
std::vector<std::string> DrawScript::textKeys(const std::string& expandedOps) {
    std::vector<std::string> keys;
    for (const std::string& op : splitOps(expandedOps)) {
        std::vector<std::string> t = tokenize(op);
        if (t.size() >= 2 && t[0] == "text" && t[1].size() > 1 && t[1][0] == '@') {
            keys.push_back(t[1].substr(1));
        }
    }
    return keys;
}

bool DrawScript::parseRgba(const std::string& token, Rgba& c) const {
    std::string name = token;
    int opacity = 100;
    // The opacity is split off before the palette lookup, so "ink/50" looks up "ink". A palette
    // value cannot carry a "/N" of its own, because the slash is not looked for again and then
    // fails as a hex digit.
    const size_t slash = name.find('/');
    if (slash != std::string::npos) {
        opacity = std::atoi(name.c_str() + slash + 1);
        name = name.substr(0, slash);
    }
    // A palette name may stand for another name. The limit of four lookups ends circular
    // definitions, which are then rejected for not starting with '#'.
    for (int guard = 0; guard < 4 && m_colors.count(name); ++guard) name = m_colors.at(name);
    if (name.empty() || name[0] != '#') return false;
    std::string hex = name.substr(1);
    // Short forms are widened step by step: "#abc" becomes aabbcc and then aabbccff, fully opaque.
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() == 6) hex += "ff";
    if (hex.size() != 8) return false;
    uint8_t v[4];
    for (int i = 0; i < 4; ++i) {
        const int hi = hexValue(hex[i * 2]), lo = hexValue(hex[i * 2 + 1]);
        if (hi < 0 || lo < 0) return false;
        v[i] = uint8_t(hi * 16 + lo);
    }
    // The opacity scales the alpha the colour already has: "#00000080/50" gives 128 * 50 / 100 =
    // 64.
    c = {v[0], v[1], v[2], uint8_t(std::lround(v[3] * std::clamp(opacity, 0, 100) / 100.0))};
    return true;
}

// Each half of a blend goes through parseRgba by itself, so both may be palette names with their
// own opacity, as in "ink/50>white". A solid colour fills in both ends alike.
bool DrawScript::parseColor(const std::string& token, Paint& paint) const {
    for (char sep : {'>', '~'}) {
        const size_t at = token.find(sep);
        if (at == std::string::npos) continue;
        paint.kind = sep == '>' ? Paint::Kind::Vertical : Paint::Kind::Horizontal;
        return parseRgba(token.substr(0, at), paint.from) &&
               parseRgba(token.substr(at + 1), paint.to);
    }
    paint.kind = Paint::Kind::Solid;
    if (!parseRgba(token, paint.from)) return false;
    paint.to = paint.from;
    return true;
}

// Percentages at this level refer to the canvas size. Macros are not expanded here, so a "use"
// left in the text fails as an unknown operation.
bool DrawScript::draw(const std::string& expandedOps, Canvas& canvas, const TextBook* texts,
                      FontBook& fonts, std::string& error) const {
    const Affine identity;
    for (const std::string& op : splitOps(expandedOps)) {
        std::vector<std::string> t = tokenize(op);
        if (!runOp(t, canvas, identity, float(canvas.width()), float(canvas.height()), texts, fonts,
                   0, error)) {
            if (error.find("in \"") == std::string::npos) error += " in \"" + op + "\"";
            return false;
        }
    }
    return true;
}

// Runs one tokenized operation. The index next points at the first unread token and the helpers
// below move it on, so the order of the length and color calls is the order of the arguments. The
// reference size passed to length decides what a percentage means. Icons call back in with their
// own layer, transform and a depth one higher.
bool DrawScript::runOp(const std::vector<std::string>& t, Canvas& canvas, const Affine& tf,
                       float refW, float refH, const TextBook* texts, FontBook& fonts, int depth,
                       std::string& error) const {
    if (t.empty()) return true;
    std::string name = t[0];
    // A leading '-' makes a shape or an icon remove what it covers instead of painting it.
    const bool erase = name[0] == '-';
    if (erase) name = name.substr(1);
    const float refR = std::min(refW, refH);
    size_t next = 1;
    // Only checks how many tokens remain and reads none, so the operations that index t directly
    // call it first.
    auto need = [&](size_t count) {
        if (t.size() < next + count) {
            error = "\"" + name + "\" needs more arguments";
            return false;
        }
        return true;
    };
    // The index moves on only after success, which lets the message name the token that failed.
    auto length = [&](float ref, float& out) {
        if (next >= t.size() || !parseLength(t[next], ref, out)) {
            error = "bad length \"" + (next < t.size() ? t[next] : std::string()) + "\"";
            return false;
        }
        ++next;
        return true;
    };
    auto color = [&](Paint& p) {
        if (next >= t.size() || !parseColor(t[next], p)) {
            error = "bad colour \"" + (next < t.size() ? t[next] : std::string()) + "\"";
            return false;
        }
        ++next;
        return true;
    };
    // The distance is negative inside the shape. It and the box are in the operation's own units,
    // and tf goes along to place them on the canvas.
    auto shape = [&](const Canvas::Distance& d, float x0, float y0, float x1, float y1,
                     const Paint& p) {
        canvas.drawShape(d, x0, y0, x1, y1, p, tf, erase);
        return true;
    };
    Paint paint;

    if (name == "fill") {
        if (!color(paint)) return false;
        // A constant, strongly negative distance puts each point deep inside, so only the box
        // bounds the fill.
        return shape([](float, float) { return -1e6f; }, 0, 0, refW, refH, paint);
    }
    if (name == "rrect" || name == "rrline") {
        float x, y, w, h, r, th = 0;
        if (!length(refW, x) || !length(refH, y) || !length(refW, w) || !length(refH, h) ||
            !length(refR, r))
            return false;
        if (name == "rrline" && !length(refR, th)) return false;
        if (!color(paint)) return false;
        if (name == "rrect") {
            return shape(
                [=](float px, float py) {
                    return roundRectDistance(x, y, w, h, r, {px, py});
                },
                x, y, x + w, y + h, paint);
        }
        return shape(
            [=](float px, float py) {
                // Taking the absolute distance turns the filled shape into a band centred on its
                // edge: a thickness of 4 reaches 2 inwards and 2 outwards. The box is widened to
                // hold the outer half.
                return std::fabs(roundRectDistance(x, y, w, h, r, {px, py})) - th / 2;
            },
            x - th, y - th, x + w + th, y + h + th, paint);
    }
    if (name == "circle" || name == "ring") {
        float cx, cy, r, th = 0;
        if (!length(refW, cx) || !length(refH, cy) || !length(refR, r)) return false;
        if (name == "ring" && !length(refR, th)) return false;
        if (!color(paint)) return false;
        if (name == "circle") {
            return shape([=](float px, float py) { return len(px - cx, py - cy) - r; }, cx - r,
                         cy - r, cx + r, cy + r, paint);
        }
        return shape(
            [=](float px, float py) { return std::fabs(len(px - cx, py - cy) - r) - th / 2; },
            cx - r - th, cy - r - th, cx + r + th, cy + r + th, paint);
    }
    if (name == "ellipse") {
        float cx, cy, rx, ry;
        if (!length(refW, cx) || !length(refH, cy) || !length(refW, rx) || !length(refH, ry) ||
            !color(paint))
            return false;
        return shape(
            [=](float px, float py) {
                // Measures in a space where the ellipse is a unit circle, then scales back by the
                // smaller radius. The edge is exact, but distances away from it are estimates:
                // with rx = 20 and ry = 10, a point 30 to the right of the centre gets (1.5 - 1) *
                // 10 = 5 instead of 10.
                return (len((px - cx) / rx, (py - cy) / ry) - 1) * std::min(rx, ry);
            },
            cx - rx, cy - ry, cx + rx, cy + ry, paint);
    }
    if (name == "arc") {
        float cx, cy, r, th, a0, a1;
        if (!length(refW, cx) || !length(refH, cy) || !length(refR, r) || !length(refR, th) ||
            !length(1, a0) || !length(1, a1) || !color(paint))
            return false;
        // Angles are in degrees from the positive x axis. They were read with a reference of 1, so
        // plain numbers pass unchanged.
        const float s0 = a0 * kPi / 180, s1 = a1 * kPi / 180;
        const Pt e0{cx + r * std::cos(s0), cy + r * std::sin(s0)};
        const Pt e1{cx + r * std::cos(s1), cy + r * std::sin(s1)};
        return shape(
            [=](float px, float py) {
                // atan2 returns -180 to 180 degrees, so the angle is moved by full turns into the
                // one that starts at s0. The end must be larger than the start: a sweep through 0
                // is written 270 450, where a point at 0 becomes 360 and lies inside. With 270 90
                // no angle would pass the test and only the end caps would remain.
                float a = std::atan2(py - cy, px - cx);
                while (a < s0) a += 2 * kPi;
                while (a > s0 + 2 * kPi) a -= 2 * kPi;
                if (a <= s1) return std::fabs(len(px - cx, py - cy) - r) - th / 2;
                // Outside the sweep the nearer end point counts, which gives the arc round caps.
                return std::min(len(px - e0.x, py - e0.y), len(px - e1.x, py - e1.y)) - th / 2;
            },
            cx - r - th, cy - r - th, cx + r + th, cy + r + th, paint);
    }
    if (name == "line" || name == "path" || name == "poly") {
        float th = 0;
        if (name != "poly" && !length(refR, th)) return false;
        if (name == "path" || name == "poly") {
            // The points of a path or poly run to the end of the operation, so the colour has to
            // come before them. A line has exactly four coordinates and takes its colour last.
            if (!color(paint)) return false;
        }
        std::vector<Pt> pts;
        if (name == "line") {
            Pt p0, p1;
            if (!length(refW, p0.x) || !length(refH, p0.y) || !length(refW, p1.x) ||
                !length(refH, p1.y) || !color(paint))
                return false;
            pts = {p0, p1};
        } else {
            while (next + 1 < t.size()) {
                Pt p;
                if (!length(refW, p.x) || !length(refH, p.y)) return false;
                pts.push_back(p);
            }
            // Points are read in pairs, so a token left over here is an x without its y.
            if (next != t.size()) {
                error = "\"" + name + "\" has an odd coordinate count";
                return false;
            }
        }
        if (pts.size() < 2 || (name == "poly" && pts.size() < 3)) {
            error = "\"" + name + "\" needs more points";
            return false;
        }
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Pt& p : pts) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
            y1 = std::max(y1, p.y);
        }
        if (name == "poly") {
            return shape(
                [pts](float px, float py) {
                    return polygonDistance(pts, {px, py});
                },
                x0, y0, x1, y1, paint);
        }
        return shape(
            [pts, th](float px, float py) {
                // The smallest distance to the segments gives round joints and ends. The whole
                // path is one shape, so the paint is not applied twice where segments meet.
                float d = 1e9f;
                for (size_t i = 1; i < pts.size(); ++i)
                    d = std::min(d, segmentDistance({px, py}, pts[i - 1], pts[i]));
                return d - th / 2;
            },
            x0 - th, y0 - th, x1 + th, y1 + th, paint);
    }
    if (name == "star") {
        float cx, cy, r, inner, points;
        // The inner radius is a share of r, and with a reference of 1 both "0.5" and "50%" mean
        // half.
        if (!length(refW, cx) || !length(refH, cy) || !length(refR, r) || !length(1, inner) ||
            !length(1, points) || !color(paint))
            return false;
        const int n = std::clamp(int(points), 3, 24);
        std::vector<Pt> pts;
        // Outer and inner corners alternate, starting straight up. Five points make ten corners,
        // 36 degrees apart.
        for (int i = 0; i < n * 2; ++i) {
            const float a = -kPi / 2 + i * kPi / n;
            const float rr = i % 2 ? r * inner : r;
            pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
        return shape(
            [pts](float px, float py) {
                return polygonDistance(pts, {px, py});
            },
            cx - r, cy - r, cx + r, cy + r, paint);
    }
    if (name == "dots") {
        float seed, count, x, y, w, h, r0, r1;
        if (!length(1, seed) || !length(1, count) || !length(refW, x) || !length(refH, y) ||
            !length(refW, w) || !length(refH, h) || !length(refR, r0) || !length(refR, r1) ||
            !color(paint))
            return false;
        // The same seed repeats the same pattern. Each dot takes three numbers in a fixed order
        // (x, y, radius), so a higher count adds dots without moving the earlier ones.
        Lcg rng{uint64_t(seed) * 7919 + 17};
        for (int i = 0; i < int(count); ++i) {
            const float cx = x + rng.next() * w, cy = y + rng.next() * h;
            const float r = r0 + rng.next() * (r1 - r0);
            shape([=](float px, float py) { return len(px - cx, py - cy) - r; }, cx - r, cy - r,
                  cx + r, cy + r, paint);
        }
        return true;
    }
    if (name == "icon") {
        // The five are the name, x, y, size and colour. The colour is taken as raw text further
        // down without a bounds check, so this test has to come first.
        if (!need(5)) return false;
        const std::string& iconName = t[next++];
        auto it = m_icons.find(iconName);
        if (it == m_icons.end()) {
            error = "unknown icon \"" + iconName + "\"";
            return false;
        }
        float cx, cy, size;
        if (!length(refW, cx) || !length(refH, cy) || !length(refR, size)) return false;
        const std::string& colorToken = t[next++];
        float degrees = 0;
        for (; next < t.size(); ++next) {
            if (t[next].rfind("r=", 0) == 0) degrees = std::strtof(t[next].c_str() + 2, nullptr);
        }
        // Depth starts at 0, so five icons can be nested; an icon that contains itself stops here.
        if (depth > 4) {
            error = "icons nest too deeply";
            return false;
        }
        // Icons draw on a layer of their own, so their cut-outs stay inside the icon.
        float px, py;
        tf.toCanvas(cx, cy, px, py);
        // Half the diagonal of the icon's square is about 0.707 of its size, so 0.75 plus two
        // pixels leaves room for any rotation. At size 100 and scale 1 that is 77 against 70.7.
        const float reach = tf.scale * size * 0.75f + 2;
        // The layer starts on a whole canvas pixel, so it can be copied without resampling; the
        // fraction of the centre is kept in inner.cx and inner.cy.
        const int lx = int(std::floor(px - reach)), ly = int(std::floor(py - reach));
        const int side = int(std::ceil(2 * reach));
        Canvas layer(side, side);
        Affine inner;
        inner.cx = px - lx;
        inner.cy = py - ly;
        inner.ox = inner.oy = 50;
        // Maps the 100-unit box to pixels: size 60 under a scale of 1 gives 0.6 pixels per unit.
        inner.scale = tf.scale * size / 100;
        // The parent's angle is recovered from its sine and cosine and added, so a nested icon
        // turns with the icon around it.
        const float angle = std::atan2(tf.sinA, tf.cosA) + degrees * kPi / 180;
        inner.cosA = std::cos(angle);
        inner.sinA = std::sin(angle);
        std::string body = it->second;
        // The colour is inserted as text before parsing, so a body can write "$/50" or pass "$" on
        // to a nested icon. Skipping the inserted text keeps a token that contains '$' from being
        // replaced again.
        for (size_t at = 0; (at = body.find('$', at)) != std::string::npos;) {
            body.replace(at, 1, colorToken);
            at += colorToken.size();
        }
        for (const std::string& op : splitOps(body)) {
            std::vector<std::string> sub = tokenize(op);
            // The text operation uses the transform only for its anchor point, so words would
            // neither scale nor turn with the icon.
            if (!sub.empty() && sub[0] == "text") {
                error = "icons cannot hold text";
                return false;
            }
            // With a reference of 100, "50" and "50%" mean the same inside an icon.
            if (!runOp(sub, layer, inner, 100, 100, texts, fonts, depth + 1, error)) return false;
        }
        if (erase)
            canvas.eraseWith(layer, lx, ly);
        else
            canvas.blit(layer, lx, ly);
        return true;
    }
    if (name == "text") {
        if (!need(5)) return false;
        std::string words = t[next++];
        if (words.size() >= 2 && words.front() == '"' && words.back() == '"') {
            words = words.substr(1, words.size() - 2);
        } else if (!words.empty() && words[0] == '@') {
            // A missing TextBook and a missing key give the same error. A bare word, neither
            // quoted nor starting with '@', is drawn as it stands.
            if (!texts || !texts->has(words.substr(1))) {
                error = "no text for key \"" + words.substr(1) + "\"";
                return false;
            }
            words = texts->get(words.substr(1));
        }
        float x, y, sizeF;
        if (!length(refW, x) || !length(refH, y) || !length(refR, sizeF) || !color(paint))
            return false;
        bool bold = false;
        // Unless w= says otherwise, the words keep four pixels free on either side when centred:
        // 192 of a 200 pixel width.
        float maxWidth = refW - 8;
        float outline = 0, shadow = 0;
        Paint outlinePaint = Paint::solid({0, 0, 0, 255});
        char align = 'c';
        for (; next < t.size(); ++next) {
            const std::string& o = t[next];
            if (o == "b")
                bold = true;
            else if (o.rfind("w=", 0) == 0)
                parseLength(o.substr(2), refW, maxWidth);
            else if (o.rfind("o=", 0) == 0)
                outline = std::strtof(o.c_str() + 2, nullptr);
            else if (o.rfind("oc=", 0) == 0 && !parseColor(o.substr(3), outlinePaint)) {
                // The condition has already stored a valid colour in outlinePaint, so only a bad
                // one gets here.
                error = "bad outline colour";
                return false;
            } else if (o.rfind("sh=", 0) == 0)
                shadow = std::strtof(o.c_str() + 3, nullptr);
            else if (o.rfind("a=", 0) == 0 && o.size() > 2)
                align = o[2];
        }
        std::vector<std::string> lines;
        std::istringstream in(words);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // Empty words produce no lines, which counts as success with nothing drawn.
        if (lines.empty()) return true;
        int size = std::max(6, int(std::lround(sizeF)));
        std::vector<TextMask> masks;
        // Renders the lines and shrinks the letters until the widest line fits. Size 32 with a
        // width of 240 and room for 180 becomes 24. Glyph widths do not scale exactly, so the new
        // size is rendered and measured again. Leaving through break keeps masks and size in step
        // for the layout below.
        for (int attempt = 0; attempt < 12; ++attempt) {
            masks.clear();
            int widest = 0;
            for (const std::string& line : lines) {
                masks.push_back(fonts.render(line, bold, size));
                widest = std::max(widest, masks.back().width);
            }
            // The outline sticks out on both sides, so a limit of 100 with an outline of 3 leaves
            // 94 for the letters.
            const float room = maxWidth - 2 * outline;
            if (widest <= room) break;
            if (size <= 6) {
                // Even the smallest letters would run off the picture.
                error = "words do not fit: \"" + words + "\"";
                return false;
            }
            size = std::max(6, int(size * room / widest));
        }
        const int skip = fonts.lineSkip(bold, size);
        // Three lines with a skip of 20 and a first mask 24 high give 2 * 20 + 24 = 64, and y
        // marks the middle of that block.
        const int blockH = skip * int(lines.size() - 1) + (masks.empty() ? 0 : masks[0].height);
        float px, py;
        tf.toCanvas(x, y, px, py);
        int top = int(std::lround(py - blockH / 2.0f));
        for (const TextMask& m : masks) {
            // x is the centre of each line by default, its left edge for 'l' and its right edge
            // for 'r'.
            int left = int(std::lround(px - m.width / 2.0f));
            if (align == 'l') left = int(std::lround(px));
            if (align == 'r') left = int(std::lround(px - m.width));
            // Shadow, outline and letters are drawn in this order so that each lies over the one
            // before. The offset is cut to whole pixels, so sh=1.5 moves the shadow by 1.
            if (shadow > 0) {
                canvas.drawMask(m.coverage, m.width, m.height, left + int(shadow),
                                top + int(shadow), Paint::solid({0, 0, 0, 80}));
            }
            if (outline > 0) {
                const int o = int(std::ceil(outline));
                for (int dy = -o; dy <= o; ++dy) {
                    for (int dx = -o; dx <= o; ++dx) {
                        // The mask is stamped at each offset within a disc. An outline of 1 allows
                        // a squared distance up to 1.5, which keeps the centre and its four direct
                        // neighbours and drops the diagonals at 2.
                        if (dx * dx + dy * dy > outline * outline + 0.5f) continue;
                        canvas.drawMask(m.coverage, m.width, m.height, left + dx, top + dy,
                                        outlinePaint);
                    }
                }
            }
            canvas.drawMask(m.coverage, m.width, m.height, left, top, paint);
            // Advances by the line skip rather than the mask height, so a blank line with its
            // empty mask still takes up its space.
            top += skip;
        }
        return true;
    }
    error = "unknown operation \"" + name + "\"";
    return false;
}

}  // namespace assetgen
