#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// Readable names of C++ types for log lines.
class TypeName {
public:
    // The demangled name, e.g. "Larkspur::SaveManager".
    static std::string Demangled(const std::type_info& type);
    // Without the namespaces or enclosing classes: "SaveManager", "Pool<Larkspur::Tile>".
    static std::string Short(const std::type_info& type);
    static std::string StripScopes(const std::string& name);
};

} // namespace engine
