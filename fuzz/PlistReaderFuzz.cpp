// Property lists as they come: sprite sheets, particle files and string tables may be damaged
// on disk. The reader must give either a value or nothing, and what it gives must be walkable.

#include <cstddef>
#include <cstdint>

#include "engine/resources/PlistReader.h"
#include "engine/resources/Value.h"

namespace {

// Touches every value so that a broken tree shows up under the sanitizers.
size_t walk(const tf::Value& value, int depth) {
    if (depth > 1000) return 0;
    size_t seen = 1;
    switch (value.getType()) {
        case tf::Value::Type::Map:
            for (const auto& [key, child] : value.asValueMap())
                seen += key.size() + walk(child, depth + 1);
            break;
        case tf::Value::Type::Vector:
            for (const tf::Value& child : value.asValueVector()) seen += walk(child, depth + 1);
            break;
        default:
            seen += value.asString().size() + static_cast<size_t>(value.asInt() != 0) +
                    static_cast<size_t>(value.asFloat() != 0.f) +
                    static_cast<size_t>(value.asBool());
            break;
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    walk(tf::PlistReader::parse(text, size, "fuzz"), 0);
    walk(tf::Value(tf::PlistReader::parseMap(text, size, "fuzz")), 0);
    walk(tf::Value(tf::PlistReader::parseVector(text, size, "fuzz")), 0);
    return 0;
}
