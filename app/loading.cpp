/*
 * Chooses the first scene from a stored answer; a missing service, missing value or zero opens
 * "GDPR".
 */
#include "app/loading.h"

#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"

void loading::Start() {
    const auto* prefs = GetEngine().Services().Find<engine::Preferences>();
    const int answered = prefs != nullptr ? prefs->GetInt("result_gdpr", 0) : 0;
    GetEngine().Scenes().LoadScene(answered != 0 ? "AppodealDemo" : "GDPR");
}
