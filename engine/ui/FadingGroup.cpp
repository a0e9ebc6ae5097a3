/*
 * Works out an object's opacity and input state by walking from it up to the root. Nothing is
 * cached, so a changed field shows at the next query. The three queries share ForEachGroup and end
 * the walk as soon as no further group could change the answer.
 */
#include "engine/ui/FadingGroup.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

namespace {

// Visits the enabled groups on the object and its ancestors until `visit` returns false.
template <class Visit> void ForEachGroup(const GameObject& object, Visit visit) {
    for (const GameObject* at = &object; at != nullptr; at = at->Parent()) {
        for (const FadingGroup* group : at->GetComponents<FadingGroup>()) {
            if (group->Enabled() && !visit(*group)) {
                return;
            }
        }
    }
}

} // namespace

void FadingGroup::SetAlpha(float value) {
    alpha = std::clamp(value, 0.0f, 1.0f);
}

float FadingGroup::EffectiveAlpha(const GameObject& object) {
    float product = 1;
    ForEachGroup(object, [&](const FadingGroup& group) {
        // The field is public and can be set past SetAlpha, hence the second clamp. Two groups at
        // 0.5 give 0.25.
        product *= std::clamp(group.alpha, 0.0f, 1.0f);
        return product > 0;
    });
    return product;
}

bool FadingGroup::EffectiveInteractable(const GameObject& object) {
    bool all = true;
    ForEachGroup(object, [&](const FadingGroup& group) {
        // Plain assignment is enough, because the walk stops at the first false.
        all = group.interactable;
        return all;
    });
    return all;
}

bool FadingGroup::EffectiveBlocksRaycasts(const GameObject& object) {
    bool all = true;
    ForEachGroup(object, [&](const FadingGroup& group) {
        all = group.blocksRaycasts;
        return all;
    });
    return all;
}

std::unique_ptr<Component> FadingGroup::Clone() const {
    auto copy = std::make_unique<FadingGroup>();
    copy->alpha = alpha;
    copy->interactable = interactable;
    copy->blocksRaycasts = blocksRaycasts;
    return copy;
}

} // namespace engine
