// The sdlgl backend's 3D drawing: models (skinned and instanced on the GPU),
// billboards and lines, under the kit's camera, projection, light and fog.
#pragma once

#include "platform/kit_backend.h"

// After the 2D drawing has started (the GL context is current); false on
// failure (logged).
bool SdlGl3DStart();
// Before the GL context goes: drops every device object of 3D drawing.
void SdlGl3DStop();

const KitModelOps& SdlGlModelOps();

// For tests: with `strict` on, every 3D draw is sent on its own, in call
// order, so a picture drawn with batching can be compared with it.
void SdlGlSetStrictDrawOrder(bool strict);
