/*
 * Turns a type_info into a readable name for logs: Short demangles it, then StripScopes drops the
 * scope prefix.
 */
#include "engine/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {

std::string TypeName::Demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, so the result needs free, not delete. If it fails, the
    // raw type.name() is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string TypeName::Short(const std::type_info& type) {
    return StripScopes(Demangled(type));
}

std::string TypeName::StripScopes(const std::string& name) {
    // The last "::" outside template arguments starts the short name.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            // In "a::Pool<b::Tile>" start becomes 3; the inner "::" sits at depth 1 and is
            // ignored.
            start = i + 2;
            ++i;
        }
    }
    return name.substr(start);
}

} // namespace engine
