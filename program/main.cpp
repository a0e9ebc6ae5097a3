#include <iostream>

#include "program/GlyphGardenApp.h"

int main(int argc, char** argv) {
    return glyphgarden::RunGlyphGarden(argc, argv, std::cin, std::cout, std::cerr);
}
