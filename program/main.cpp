/*
 * Runs the app on the standard streams, then shuts SDL down whatever the status.
 */
#include "program/GlyphGardenApp.h"
#include "program/WindowHost.h"

#include <iostream>

int main(int argc, char** argv) {
    const int status = glyphgarden::RunGlyphGarden(argc, argv, std::cin, std::cout, std::cerr);
    glyphgarden::WindowHost::ReleasePlatform();
    return status;
}
