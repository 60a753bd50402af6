#pragma once

#include <glm/glm.hpp>

// The sun of lesson 08 at an angle on its circle, measured from +X towards +Y.
glm::vec3 SunPosition(float fAngle);
glm::vec3 SunLightDirection(float fAngle);
float SkyFactor(float fAngle); // green and blue of the sky colour
