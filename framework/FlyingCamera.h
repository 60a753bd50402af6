#pragma once

#include <glm/glm.hpp>

// A free camera: held keys move it along its view and side directions,
// relative mouse motion turns it within a pitch limit.
class CFlyingCamera
{
public:
	CFlyingCamera();
	CFlyingCamera(glm::vec3 a_vPosition, glm::vec3 a_vLookAt, glm::vec3 a_vUpDir, float a_fMoveSpeed, float a_fMouseSensitivity);

	float GetAngleY();
	float GetAngleX();
	void RotateWithMouse(float fDX, float fDY);
	void SetMovingKeys(int a_iForward, int a_iBackward, int a_iLeft, int a_iRight);
	void update();
	glm::mat4 look();

	glm::vec3 vPosition;
	glm::vec3 vLookAt; // a point, not a direction
	glm::vec3 vUpDir;
	float fMoveSpeed; // units per second
	float fMouseSensitivity; // kept, but the mouse turns one degree per pixel

	// SDL scancodes; SDL_SCANCODE_UNKNOWN (never held) until SetMovingKeys.
	int iKeyForward, iKeyBackward, iKeyLeft, iKeyRight;
};
