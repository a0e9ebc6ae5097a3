/*
 * Hands the arguments to AuthorCommandLine and exits with what Run returns.
 */
#include "tools/AuthorCommandLine.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Starts past argv[0], conventionally the program name.
    const std::vector<std::string> args(argv + 1, argv + argc);
    return glyphgarden::tools::AuthorCommandLine(std::cout, std::cerr).Run(args);
}
