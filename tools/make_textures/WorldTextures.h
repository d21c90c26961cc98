#pragma once
#include <vector>

#include "Textures.h"

namespace make_textures {

// The world's surfaces, each a tile that repeats without a seam: cobbles, cut stone, plaster,
// roof tiles, planks, grass, dirt, rock, leaves, cloth and the water's ripples. They are light
// and only mildly coloured: the models' vertex colours tint them and darken their corners.
std::vector<Image> MakeWorldTextures();

}  // namespace make_textures
