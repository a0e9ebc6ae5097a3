#pragma once

// The shared text helpers under the names the app code uses; the engine holds the one
// implementation.
#include "engine/json/Base64.h"
#include "engine/json/JSONNode.h"
#include "engine/json/JsonWriter.h"

namespace Larkspur {

using engine::Base64Decode;
using engine::Base64Encode;
using engine::ConvertToJsonString;
using engine::JSONNode;

} // namespace Larkspur
