/*
 * Converts a property-list value to whatever type its reader asks for. Each conversion switches on
 * the stored type, which getType() takes from the variant's index, so the order of Type and of the
 * variant's alternatives must stay the same. Numbers in text are read as doubles by leadingNumber,
 * and reals bound for int pass through a saturating cast. The container constructors move their
 * argument into a shared constant object, which the container readers hand out by reference.
 */
#include "engine/resources/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/TextNumbers.h"

namespace tf {

namespace {

// Casting a double that does not fit is undefined in C++, so NaN becomes 0 and the ends are
// clamped before the cast: 3e9 gives the largest int, while -2.9 is cut towards zero to -2.
int saturatedInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

std::string shortest(float v) {
    char buffer[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same float
    // (0.1f gives "0.1"), whatever the locale. It adds no terminating zero, hence the string built
    // up to `end`.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

Value::Value(ValueVector v) : m_data(std::make_shared<const ValueVector>(std::move(v))) {}

Value::Value(ValueMap v) : m_data(std::make_shared<const ValueMap>(std::move(v))) {}

bool Value::asBool() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(m_data);
        case Type::Integer:
            return std::get<int>(m_data) != 0;
        case Type::Float:
            return std::get<float>(m_data) != 0.f;
        case Type::String: {
            const std::string_view text = trimmed(std::get<std::string>(m_data));
            // Only these two lower-case spellings count as words for true; other text is true only
            // through a leading number that is not 0.
            if (text == "true" || text == "yes") return true;
            double number = 0;
            return leadingNumber(text, number) && number != 0;
        }
        default:
            return false;
    }
}

int Value::asInt() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(m_data) ? 1 : 0;
        case Type::Integer:
            return std::get<int>(m_data);
        case Type::Float:
            return saturatedInt(std::get<float>(m_data));
        case Type::String: {
            double number = 0;
            if (!leadingNumber(std::get<std::string>(m_data), number)) return 0;
            return saturatedInt(number);
        }
        default:
            return 0;
    }
}

float Value::asFloat() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(m_data) ? 1.f : 0.f;
        case Type::Integer:
            // A float holds whole numbers exactly only up to 16777216, so 16777217 comes back as
            // 16777216.
            return static_cast<float>(std::get<int>(m_data));
        case Type::Float:
            return std::get<float>(m_data);
        case Type::String: {
            double number = 0;
            if (!leadingNumber(std::get<std::string>(m_data), number)) return 0.f;
            return static_cast<float>(number);
        }
        default:
            return 0.f;
    }
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(m_data) ? "true" : "false";
        case Type::Integer:
            return std::to_string(std::get<int>(m_data));
        case Type::Float:
            return shortest(std::get<float>(m_data));
        case Type::String:
            return std::get<std::string>(m_data);
        default:
            return {};
    }
}

const ValueVector& Value::asValueVector() const {
    // The result is a reference, so the empty fallback has to outlive the call; one static object
    // serves all values of another type.
    static const ValueVector empty;
    if (getType() != Type::Vector) return empty;
    return *std::get<std::shared_ptr<const ValueVector>>(m_data);
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    if (getType() != Type::Map) return empty;
    return *std::get<std::shared_ptr<const ValueMap>>(m_data);
}

}  // namespace tf
