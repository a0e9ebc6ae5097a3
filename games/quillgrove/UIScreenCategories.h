#pragma once

#include "app/quillgrove/ObjectPool.h"
#include "engine/core/Handle.h"
#include "games/quillgrove/UIScreen.h"

#include <memory>

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine

namespace Larkspur::Quillgrove {

// The list of categories (the daily puzzle left out), scrolled to the last one unlocked.
class UIScreenCategories final : public UIScreen {
public:
    static constexpr int ItemsInAdvance = 201;

    // Settings.
    engine::Handle<engine::RectTransform> categoriesListContainer;
    ObjectPool::ObjectTemplate listItemTemplate;
    engine::Handle<engine::ScrollRect> scrollRect;

    std::unique_ptr<ObjectPool> categoryItemObjectPool;

    void Initialize() override;
    void OnShowing(const std::any& data) override;
    void OnBackClicked() override;
};

} // namespace Larkspur::Quillgrove
