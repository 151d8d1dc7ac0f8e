#include "pictures/SheetPacker.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <tuple>
#include <utility>

namespace assetgen {

namespace {

std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

using Frame = SheetPacker::Frame;

// The top edge of what is packed so far, left to right: each segment is free from `y` down.
class Skyline {
  public:
    explicit Skyline(int width) : m_width(width), m_segments{{0, 0, width}} {}

    // Puts a `w` × `h` box where its bottom edge ends highest, the leftmost such place on a
    // tie. The sheet is at least `w` wide, so the first segment, at the left edge, always
    // takes it.
    void place(int w, int h, int& x, int& y) {
        size_t best = 0;
        int bestTop = 0;
        restsAt(0, w, bestTop);
        for (size_t i = 1; i < m_segments.size(); ++i) {
            int top = 0;
            if (restsAt(i, w, top) && top < bestTop) {
                best = i;
                bestTop = top;
            }
        }
        x = m_segments[best].x;
        y = bestTop;
        cover(best, {x, bestTop + h, w});
    }

  private:
    struct Segment {
        int x, y, width;
    };

    // The top of a box `w` wide whose left edge is that of segment `i`: the lowest point of the
    // segments under it. False when the box would reach past the right edge.
    bool restsAt(size_t i, int w, int& top) const {
        if (m_segments[i].x + w > m_width) return false;
        top = 0;
        for (size_t j = i; j < m_segments.size() && m_segments[j].x < m_segments[i].x + w; ++j)
            top = std::max(top, m_segments[j].y);
        return true;
    }

    // The box becomes the top from segment `i` on; what it hides goes, and level neighbours
    // join.
    void cover(size_t i, Segment box) {
        m_segments.insert(m_segments.begin() + static_cast<long>(i), box);
        const int right = box.x + box.width;
        size_t j = i + 1;
        while (j < m_segments.size() && m_segments[j].x < right) {
            Segment& s = m_segments[j];
            if (s.x + s.width <= right) {
                m_segments.erase(m_segments.begin() + static_cast<long>(j));
                continue;
            }
            s.width -= right - s.x;
            s.x = right;
            break;
        }
        for (size_t k = 1; k < m_segments.size();) {
            if (m_segments[k].y == m_segments[k - 1].y) {
                m_segments[k - 1].width += m_segments[k].width;
                m_segments.erase(m_segments.begin() + static_cast<long>(k));
            } else {
                ++k;
            }
        }
    }

    int m_width;
    std::vector<Segment> m_segments;
};

struct Layout {
    std::vector<std::pair<int, int>> corners;  // the top-left corner of each frame
    int width = 0, height = 0;
    long area() const { return long(width) * height; }
};

// Every frame in `order` on a sheet at most `width` wide; the sheet shrinks to what is used.
Layout layOut(const std::vector<Frame>& frames, const std::vector<size_t>& order, int width) {
    Layout layout{std::vector<std::pair<int, int>>(frames.size())};
    // Each box carries the gap on its right and bottom; the sheet's own edges need none.
    Skyline skyline(width + SheetPacker::kGap);
    for (size_t i : order) {
        const Frame& f = frames[i];
        auto& [x, y] = layout.corners[i];
        skyline.place(f.width + SheetPacker::kGap, f.height + SheetPacker::kGap, x, y);
        layout.width = std::max(layout.width, x + f.width);
        layout.height = std::max(layout.height, y + f.height);
    }
    layout.width = std::max(1, layout.width);
    layout.height = std::max(1, layout.height);
    return layout;
}

// The orders worth trying: the skyline packs best when big frames go first, and which sense of
// "big" wins depends on the frames.
std::vector<std::vector<size_t>> orders(const std::vector<Frame>& frames) {
    using Key = long (*)(const Frame&);
    const Key keys[] = {
        [](const Frame& f) { return long(f.height); },
        [](const Frame& f) { return long(f.width); },
        [](const Frame& f) { return long(f.width) * f.height; },
        [](const Frame& f) { return long(std::max(f.width, f.height)); },
    };
    std::vector<std::vector<size_t>> result;
    for (Key key : keys) {
        std::vector<size_t> order(frames.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            if (key(frames[a]) != key(frames[b])) return key(frames[a]) > key(frames[b]);
            return frames[a].name < frames[b].name;
        });
        result.push_back(std::move(order));
    }
    return result;
}

}  // namespace

void SheetPacker::pack(std::vector<Frame>& frames, int& sheetWidth, int& sheetHeight) {
    int widest = 1, tallest = 1;
    long boxes = 0;
    for (const Frame& f : frames) {
        widest = std::max(widest, f.width);
        tallest = std::max(tallest, f.height);
        boxes += long(f.width + kGap) * (f.height + kGap);
    }
    // Sheets far wider than they are tall never win, so the widths tried stop at twice the
    // side of a square that holds every frame.
    const int widestTried = std::min(std::max(kMaxSide, widest),
                                     std::max(widest, int(2.0 * std::sqrt(double(boxes))) + 1));
    const int sideLimit = std::max(kMaxSide, tallest);
    std::optional<Layout> best;
    bool bestFits = false;
    for (const std::vector<size_t>& order : orders(frames)) {
        for (int width = widest; width <= widestTried; ++width) {
            Layout layout = layOut(frames, order, width);
            const bool fits = layout.height <= sideLimit;
            // The smallest texture, a narrower one on a tie; one taller than a texture may be
            // only when nothing else fits.
            const bool smaller =
                best && (layout.area() < best->area() ||
                         (layout.area() == best->area() && layout.width < best->width));
            if (!best || (fits && !bestFits) || (fits == bestFits && smaller)) {
                best = std::move(layout);
                bestFits = fits;
            }
        }
    }
    for (size_t i = 0; i < frames.size(); ++i)
        std::tie(frames[i].x, frames[i].y) = best->corners[i];
    sheetWidth = best->width;
    sheetHeight = best->height;
}

std::string SheetPacker::plist(const std::vector<Frame>& frames, const std::string& textureFile,
                               int sheetWidth, int sheetHeight) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    for (const Frame& f : frames) {
        o << "\t\t<key>" << xmlEscape(f.name) << "</key>\n\t\t<dict>\n"
          << "\t\t\t<key>frame</key>\n\t\t\t<string>{{" << f.x << "," << f.y << "},{" << f.width
          << "," << f.height << "}}</string>\n"
          << "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n"
          << "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
          << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" << f.width << "," << f.height
          << "}</string>\n\t\t</dict>\n";
    }
    o << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
      << "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
      << "\t\t<key>textureFileName</key>\n\t\t<string>" << xmlEscape(textureFile) << "</string>\n"
      << "\t\t<key>size</key>\n\t\t<string>{" << sheetWidth << "," << sheetHeight << "}</string>\n"
      << "\t</dict>\n</dict>\n</plist>\n";
    return o.str();
}

}  // namespace assetgen
