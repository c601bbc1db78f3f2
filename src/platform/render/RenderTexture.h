#pragma once

// Render textures are textures (they can be loaded and shown by raw images): one class for both.
#include "platform/resources/Texture.h"
