#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "games/quillgrove/GameManager.h"

#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Larkspur::Quillgrove {

// One row of a category's level list: the level's picture and name, a check mark once it is
// done, a padlock while it is locked.
class LevelListItem final : public engine::Component {
public:
    enum class Type { Normal = 0, Locked = 1, Completed = 2 };

    // Settings.
    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::Image> iconImage;
    engine::Handle<engine::Image> completedImage;
    engine::Handle<engine::Image> lockedImage;

    std::string categoryName;
    std::string displayCategoryName;
    int levelIndex = 0;
    Type type = Type::Normal;

    void Setup(const GameManager::CategoryInfo& category, int index, Type levelType);
    // The row's click: starts the level unless it is locked.
    void OnClick();

    // "Forest_Animals" reads "FOREST ANIMALS".
    static std::string DisplayName(std::string_view levelName);
};

} // namespace Larkspur::Quillgrove
