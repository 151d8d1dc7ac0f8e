#pragma once

#include <tinyxml2.h>

#include <string>

namespace assetgen {

// Writes an XML property list, the format the game's dictionary reader takes. Values are
// written in call order; open/close pairs nest dictionaries and arrays.
class PlistWriter {
  public:
    PlistWriter();

    void openDict();
    void closeDict();
    void openArray();
    void closeArray();
    void key(const std::string& name);
    void string(const std::string& value);
    void integer(long long value);
    void real(double value);
    void boolean(bool value);

    // The finished document (call once every dictionary and array is closed).
    std::string text();

  private:
    tinyxml2::XMLPrinter m_printer;
};

}  // namespace assetgen
