/*
 * Streams a property list into a single XMLPrinter, with no tree in between. The constructor
 * writes the header and opens the root, each later call appends at the current position, and
 * text() closes the root. The caller keeps the structure valid: one value after each key(), and a
 * close for each open.
 */
#include "PlistWriter.h"

#include <cstdio>

namespace assetgen {

PlistWriter::PlistWriter() {
    m_printer.PushHeader(false, true);
    m_printer.PushUnknown(
        "DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    m_printer.OpenElement("plist");
    m_printer.PushAttribute("version", "1.0");
}

void PlistWriter::openDict() {
    m_printer.OpenElement("dict");
}
void PlistWriter::closeDict() {
    m_printer.CloseElement();
}
void PlistWriter::openArray() {
    m_printer.OpenElement("array");
}
void PlistWriter::closeArray() {
    m_printer.CloseElement();
}

void PlistWriter::key(const std::string& name) {
    m_printer.OpenElement("key");
    m_printer.PushText(name.c_str());
    m_printer.CloseElement();
}

void PlistWriter::string(const std::string& value) {
    m_printer.OpenElement("string");
    m_printer.PushText(value.c_str());
    m_printer.CloseElement();
}

void PlistWriter::integer(long long value) {
    m_printer.OpenElement("integer");
    // The cast selects the int64_t overload of PushText; a plain long long is ambiguous where
    // int64_t is a long.
    m_printer.PushText(static_cast<int64_t>(value));
    m_printer.CloseElement();
}

void PlistWriter::real(double value) {
    // Nine significant digits: exact for the values we write, without float noise.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    m_printer.OpenElement("real");
    m_printer.PushText(buffer);
    m_printer.CloseElement();
}

void PlistWriter::boolean(bool value) {
    // The element name itself carries the value, so the element stays empty.
    m_printer.OpenElement(value ? "true" : "false");
    m_printer.CloseElement();
}

std::string PlistWriter::text() {
    // This ends the root element, so nothing can be written afterwards and a second call would
    // have no element left to close.
    m_printer.CloseElement();  // plist
    return std::string(m_printer.CStr());
}

}  // namespace assetgen
