#include "pictures/SheetPacker.h"

#include <algorithm>
#include <cmath>
#include <sstream>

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

// Shelf layout at one sheet width; returns the height used.
int shelve(std::vector<SheetPacker::Frame>& frames, const std::vector<size_t>& order, int width) {
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        SheetPacker::Frame& f = frames[i];
        if (x + f.width > width) {
            y += shelf + SheetPacker::kGap;
            x = 0;
            shelf = 0;
        }
        f.x = x;
        f.y = y;
        x += f.width + SheetPacker::kGap;
        shelf = std::max(shelf, f.height);
    }
    return std::max(1, y + shelf);
}

}  // namespace

void SheetPacker::pack(std::vector<Frame>& frames, int& sheetWidth, int& sheetHeight) {
    std::vector<size_t> order(frames.size());
    int widest = 1;
    for (size_t i = 0; i < frames.size(); ++i) {
        order[i] = i;
        widest = std::max(widest, frames[i].width);
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (frames[a].height != frames[b].height) return frames[a].height > frames[b].height;
        return frames[a].name < frames[b].name;
    });
    // The power-of-two width (at least the widest frame) that gives the smallest texture,
    // the narrower one on a tie; wider than 4096 only when a frame needs it.
    int best = 0;
    long bestArea = 0;
    for (int width = 64; width <= std::max(4096, widest); width *= 2) {
        if (width < widest) continue;
        const long area = long(width) * shelve(frames, order, width);
        if (best == 0 || area < bestArea) {
            best = width;
            bestArea = area;
        }
    }
    if (best == 0) best = widest;
    sheetWidth = best;
    sheetHeight = shelve(frames, order, best);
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
