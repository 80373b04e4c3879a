// One slot of the year wheel: where a label rests there, how visible and how large.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace pelko::AgeGate {

struct ElementData {
    int position = 0;
    glm::vec2 positionVector{0.0f};
    float alpha = 1.0f;
    glm::vec3 scale{1.0f};
};

}  // namespace pelko::AgeGate
