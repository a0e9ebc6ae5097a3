/*
 * Makes a uniquely named folder for one test and deletes it with its contents at the end.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testing_support {

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "glyphgarden-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    // mkdtemp has replaced the X characters in place, so pattern now holds the real name.
    path = pattern;
}

TempFolder::~TempFolder() {
    // Taking the error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

} // namespace testing_support
