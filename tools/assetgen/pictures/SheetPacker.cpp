#include "pictures/SheetPacker.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace assetgen {

namespace {

std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

}  // namespace

void SheetPacker::pack(std::vector<Frame>& frames, int& sheetWidth, int& sheetHeight) {
    std::vector<size_t> order(frames.size());
    long area = 0;
    int widest = 1;
    for (size_t i = 0; i < frames.size(); ++i) {
        order[i] = i;
        area += long(frames[i].width + kGap) * (frames[i].height + kGap);
        widest = std::max(widest, frames[i].width + kGap);
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (frames[a].height != frames[b].height) return frames[a].height > frames[b].height;
        return frames[a].name < frames[b].name;
    });
    // Aim for a roughly square sheet, with room for the widest frame.
    int width = 64;
    while (long(width) * width < area * 5 / 4 && width < 4096) width *= 2;
    width = std::max(width, widest);
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        Frame& f = frames[i];
        if (x + f.width > width) {
            y += shelf + kGap;
            x = 0;
            shelf = 0;
        }
        f.x = x;
        f.y = y;
        x += f.width + kGap;
        shelf = std::max(shelf, f.height);
    }
    sheetWidth = width;
    sheetHeight = std::max(1, y + shelf);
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
