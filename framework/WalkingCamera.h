#pragma once

#include <glm/glm.hpp>

// A first-person view that walks along its line of sight and turns about
// the vertical axis while W, S, A or D is held.
class CWalkingCamera
{
public:
	CWalkingCamera();
	CWalkingCamera(glm::vec3 a_vEye, glm::vec3 a_vLookAt, glm::vec3 a_vUp, float a_fSpeed);

	glm::mat4 look();
	void RotateViewY(float fAngle);
	void move(float fBy);
	void update();

	glm::vec3 vPosition;
	glm::vec3 vLookAt; // a point, not a direction
	glm::vec3 vUpDir;
	float fMoveSpeed; // lengths of the view offset per second
};
