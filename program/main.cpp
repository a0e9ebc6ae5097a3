#include "program/GlyphGardenApp.h"

#include <iostream>

int main(int argc, char** argv) {
    return glyphgarden::RunGlyphGarden(argc, argv, std::cin, std::cout, std::cerr);
}
