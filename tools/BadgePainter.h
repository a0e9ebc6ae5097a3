#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace glyphgarden::tools {

// Draws the small picture badges of levels and categories: a rounded square in one of the
// garden colours with the theme's initials in cream, written as PNG. The same name always gives
// the same picture.
class BadgePainter {
public:
    static constexpr int Size = 128;

    BadgePainter();
    ~BadgePainter();
    BadgePainter(const BadgePainter&) = delete;
    BadgePainter& operator=(const BadgePainter&) = delete;

    // The font comes from `contentDir`/fonts/DejaVuSans-Bold.ttf or the installed fonts.
    // Returns why the badge could not be written, or nullopt on success.
    std::optional<std::string> Paint(std::string_view name, const std::filesystem::path& file,
                                     const std::filesystem::path& contentDir);

    // Up to two initials of a name whose words are joined by "_" or spaces ("Forest_Animals"
    // gives "FA", "Level2" gives "L2").
    static std::string Initials(std::string_view name);

private:
    std::optional<std::string> OpenFont(const std::filesystem::path& contentDir);

    struct Font;
    std::unique_ptr<Font> font;
};

} // namespace glyphgarden::tools
