#pragma once

#include "app/quillgrove/ObjectPool.h"
#include "engine/core/Handle.h"
#include "games/quillgrove/UIScreen.h"

#include <memory>
#include <string>

class DebugModeData;

namespace engine {
class RectTransform;
class ScrollRect;
class Text;
} // namespace engine

namespace Larkspur::Quillgrove {

// The levels of one category: done ones ticked, the next one open, the rest locked; scrolled to
// the first one still to do.
class UIScreenCategoryLevels final : public UIScreen {
public:
    static constexpr int ItemsInAdvance = 10;

    // Settings.
    engine::Handle<engine::RectTransform> levelListContainer;
    ObjectPool::ObjectTemplate listItemTemplate;
    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<engine::Text> levelText;
    std::shared_ptr<DebugModeData> debugModeData;

    std::unique_ptr<ObjectPool> levelItemObjectPool;

    void Initialize() override;
    // data: the category's name.
    void OnShowing(const std::any& data) override;
    void OnBackClicked() override;

    // "Level3" reads "Level 3".
    static std::string SpacedName(std::string_view name);
};

} // namespace Larkspur::Quillgrove
