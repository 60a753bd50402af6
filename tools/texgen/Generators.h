// The images that the lessons load: ten tileable material textures and the
// six faces of one sky set.
#pragma once

#include "Image.h"

#include <glm/glm.hpp>

namespace texgen
{

CImage MakeGoldDiag();
CImage MakeSnow();
CImage MakeBox();
CImage MakeCrate();
CImage MakeBlueIce();
CImage MakeGround();
CImage MakeRust();
CImage MakeSun();
CImage MakeGrass();
CImage MakeMetalPlate();

// Sky faces in the skybox's order: front, back, left, right, top, bottom.
enum ESkyFace
{
	SKY_FRONT,
	SKY_BACK,
	SKY_LEFT,
	SKY_RIGHT,
	SKY_TOP,
	SKY_BOTTOM,
	SKY_FACE_COUNT
};

// The direction from the cube's centre that texture coordinate (s, t) of a
// face shows, as the skybox's face table places the images.
glm::vec3 SkyFaceDirection(int iFace, float s, float t);
glm::vec3 SkyColour(const glm::vec3& vDirection);
CImage MakeSkyFace(int iFace);

} // namespace texgen
