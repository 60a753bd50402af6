#include "WalkingCamera.h"

#include <cmath>

#include <SDL2/SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include "OpenGLApp.h"

CWalkingCamera::CWalkingCamera()
{
	vPosition = glm::vec3(0.0f, 0.0f, 0.0f);
	vLookAt = glm::vec3(0.0f, 0.0f, -1.0f);
	vUpDir = glm::vec3(0.0f, 1.0f, 0.0f);
	fMoveSpeed = 25.0f;
}

CWalkingCamera::CWalkingCamera(glm::vec3 a_vEye, glm::vec3 a_vLookAt, glm::vec3 a_vUp, float a_fSpeed)
{
	vPosition = a_vEye;
	vLookAt = a_vLookAt;
	vUpDir = a_vUp;
	fMoveSpeed = a_fSpeed;
}

glm::mat4 CWalkingCamera::look()
{
	return glm::lookAt(vPosition, vLookAt, vUpDir);
}

// Keeps the offset's height and horizontal length, so the pitch the camera
// was built with stays for good.
void CWalkingCamera::RotateViewY(float fAngle)
{
	glm::vec3 vOffset = vLookAt - vPosition;
	float fSin = sinf(fAngle), fCos = cosf(fAngle);
	glm::vec3 vTurned(vOffset.x * fCos + vOffset.z * fSin, vOffset.y, -vOffset.x * fSin + vOffset.z * fCos);
	vLookAt = vPosition + vTurned;
}

// The offset is not normalised: its length is the unit of a step.
void CWalkingCamera::move(float fBy)
{
	glm::vec3 vOffset = vLookAt - vPosition;
	vPosition += vOffset * fBy;
	vLookAt += vOffset * fBy;
}

void CWalkingCamera::update()
{
	// Scancodes: the keys keep their place whatever the keyboard layout.
	const Uint8* keys = SDL_GetKeyboardState(NULL);
	if (keys[SDL_SCANCODE_W])
		move(appMain.sof(fMoveSpeed));
	if (keys[SDL_SCANCODE_S])
		move(appMain.sof(-fMoveSpeed));
	if (keys[SDL_SCANCODE_A])
		RotateViewY(appMain.sof(1.5707964f));
	if (keys[SDL_SCANCODE_D])
		RotateViewY(appMain.sof(-1.5707964f));
}
