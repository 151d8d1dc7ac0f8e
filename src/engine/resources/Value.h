#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace tf {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

// A property-list value: nothing, bool, integer, real, text, array or dictionary. Reading a
// value as another type converts where that makes sense ("12" as int is 12) and otherwise
// yields the type's zero, so a malformed file degrades to defaults.
class Value {
  public:
    enum class Type { None, Bool, Integer, Float, String, Vector, Map };

    Value() = default;
    Value(bool v) : m_data(v) {}
    Value(int v) : m_data(v) {}
    Value(float v) : m_data(v) {}
    Value(double v) : m_data(static_cast<float>(v)) {}
    Value(const char* v) : m_data(std::string(v)) {}
    Value(std::string v) : m_data(std::move(v)) {}
    Value(ValueVector v);
    Value(ValueMap v);

    Type getType() const { return static_cast<Type>(m_data.index()); }
    bool isNull() const { return getType() == Type::None; }

    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    std::string asString() const;
    // Empty containers when the value holds something else.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

  private:
    // Containers sit behind pointers because Value is still incomplete here; copies share them.
    std::variant<std::monostate, bool, int, float, std::string, std::shared_ptr<const ValueVector>,
                 std::shared_ptr<const ValueMap>>
        m_data;
};

}  // namespace tf
