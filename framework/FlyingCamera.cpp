#include "FlyingCamera.h"

#include <cmath>

#include <SDL2/SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include "OpenGLApp.h"

static const float fDegToRad = 0.017453292f;

// Plus and minus 89.8 degrees: the view never gets vertical, where heading
// and side direction would be undefined.
static const float fPitchLimit = 1.5673057f;

CFlyingCamera::CFlyingCamera()
{
	vPosition = glm::vec3(0.0f, 0.0f, 0.0f);
	vLookAt = glm::vec3(0.0f, 0.0f, -1.0f);
	vUpDir = glm::vec3(0.0f, 1.0f, 0.0f);
	fMoveSpeed = 25.0f;
	fMouseSensitivity = 0.1f;
	iKeyForward = iKeyBackward = iKeyLeft = iKeyRight = SDL_SCANCODE_UNKNOWN;
}

CFlyingCamera::CFlyingCamera(glm::vec3 a_vPosition, glm::vec3 a_vLookAt, glm::vec3 a_vUpDir, float a_fMoveSpeed, float a_fMouseSensitivity)
{
	vPosition = a_vPosition;
	vLookAt = a_vLookAt;
	vUpDir = a_vUpDir;
	fMoveSpeed = a_fMoveSpeed;
	fMouseSensitivity = a_fMouseSensitivity;
	iKeyForward = iKeyBackward = iKeyLeft = iKeyRight = SDL_SCANCODE_UNKNOWN;
}

// 0 looks along -Z, pi/2 along +X, pi along +Z, 3 pi/2 along -X.
float CFlyingCamera::GetAngleY()
{
	glm::vec3 vDir = vLookAt - vPosition;
	glm::vec3 vHorizontal = glm::normalize(glm::vec3(vDir.x, 0.0f, vDir.z));
	float fCos = glm::clamp(glm::dot(vHorizontal, glm::vec3(0.0f, 0.0f, -1.0f)), -1.0f, 1.0f);
	float fAngle = (float)acos((double)fCos);
	if (vDir.x < 0.0f)
		return 6.2831855f - fAngle;
	return fAngle;
}

// Positive looking up.
float CFlyingCamera::GetAngleX()
{
	glm::vec3 vDir = glm::normalize(vLookAt - vPosition);
	glm::vec3 vHorizontal = glm::normalize(glm::vec3(vDir.x, 0.0f, vDir.z));
	float fCos = glm::clamp(glm::dot(vDir, vHorizontal), -1.0f, 1.0f);
	float fAngle = (float)acos((double)fCos);
	if (vDir.y < 0.0f)
		return -fAngle;
	return fAngle;
}

void CFlyingCamera::RotateWithMouse(float fDX, float fDY)
{
	if (fDX != 0.0f)
	{
		// Mouse to the right turns the view to the right.
		float fAngle = -fDX * fDegToRad;
		glm::vec3 vDir = vLookAt - vPosition;
		float fSin = sinf(fAngle), fCos = cosf(fAngle);
		glm::vec3 vTurned(vDir.x * fCos + vDir.z * fSin, vDir.y, -vDir.x * fSin + vDir.z * fCos);
		vLookAt = vPosition + vTurned;
	}
	if (fDY != 0.0f)
	{
		glm::vec3 vDir = vLookAt - vPosition;
		glm::vec3 vAxis = glm::normalize(glm::cross(vDir, vUpDir));
		float fAngle = fDY * fDegToRad;
		float fPitch = GetAngleX() + fAngle;
		// A tilt that would pass the limit is dropped whole, not clamped.
		if (fPitch > -fPitchLimit && fPitch < fPitchLimit)
		{
			glm::mat4 mRotation = glm::rotate(glm::mat4(1.0f), fAngle, vAxis);
			vLookAt = vPosition + glm::vec3(mRotation * glm::vec4(vDir, 0.0f));
		}
	}
}

void CFlyingCamera::SetMovingKeys(int a_iForward, int a_iBackward, int a_iLeft, int a_iRight)
{
	iKeyForward = a_iForward;
	iKeyBackward = a_iBackward;
	iKeyLeft = a_iLeft;
	iKeyRight = a_iRight;
}

// Moves along the full 3D view direction: looking up and going forward
// climbs. Opposite keys cancel; diagonal moves are not renormalised.
void CFlyingCamera::update()
{
	glm::vec3 vDir = vLookAt - vPosition;
	glm::vec3 vForward = glm::normalize(vDir) * fMoveSpeed;
	glm::vec3 vRight = glm::normalize(glm::cross(vDir, vUpDir)) * fMoveSpeed;

	const Uint8* keys = SDL_GetKeyboardState(NULL);
	glm::vec3 vMove(0.0f, 0.0f, 0.0f);
	if (keys[iKeyForward])
		vMove += vForward * appMain.sof(1.0f);
	if (keys[iKeyBackward])
		vMove -= vForward * appMain.sof(1.0f);
	if (keys[iKeyLeft])
		vMove -= vRight * appMain.sof(1.0f);
	if (keys[iKeyRight])
		vMove += vRight * appMain.sof(1.0f);

	vPosition += vMove;
	vLookAt += vMove;
}

glm::mat4 CFlyingCamera::look()
{
	return glm::lookAt(vPosition, vLookAt, vUpDir);
}
