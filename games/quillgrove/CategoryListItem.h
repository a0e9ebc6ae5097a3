#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "games/quillgrove/GameManager.h"

#include <memory>
#include <string>

class DebugModeData;

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Larkspur::Quillgrove {

// One row of the category list: the category's name and size, its icon, and a padlock while it
// is locked (a check mark once every level of it is done).
class CategoryListItem final : public engine::Component {
public:
    // Settings.
    engine::Handle<engine::Text> categoryText;
    engine::Handle<engine::Image> iconImage;
    engine::Handle<engine::Image> completedImage;
    engine::Handle<engine::Image> lockedImage;
    std::shared_ptr<DebugModeData> debugModeData;

    std::string categoryName;

    void Setup(const GameManager::CategoryInfo& category);
    // The row's click: opens the category's level list unless it is locked.
    void OnClick();
    bool IsLocked() const;
};

} // namespace Larkspur::Quillgrove
