#include "static_geometry.h"

#include <cmath>

float twopi = 6.2831855f;

glm::vec3 vCubeVertices[36] =
{
	// Front face
	glm::vec3(-0.5f, 0.5f, 0.5f), glm::vec3(0.5f, 0.5f, 0.5f), glm::vec3(0.5f, -0.5f, 0.5f),
	glm::vec3(0.5f, -0.5f, 0.5f), glm::vec3(-0.5f, -0.5f, 0.5f), glm::vec3(-0.5f, 0.5f, 0.5f),
	// Back face
	glm::vec3(0.5f, 0.5f, -0.5f), glm::vec3(-0.5f, 0.5f, -0.5f), glm::vec3(-0.5f, -0.5f, -0.5f),
	glm::vec3(-0.5f, -0.5f, -0.5f), glm::vec3(0.5f, -0.5f, -0.5f), glm::vec3(0.5f, 0.5f, -0.5f),
	// Left face
	glm::vec3(-0.5f, 0.5f, -0.5f), glm::vec3(-0.5f, 0.5f, 0.5f), glm::vec3(-0.5f, -0.5f, 0.5f),
	glm::vec3(-0.5f, -0.5f, 0.5f), glm::vec3(-0.5f, -0.5f, -0.5f), glm::vec3(-0.5f, 0.5f, -0.5f),
	// Right face
	glm::vec3(0.5f, 0.5f, 0.5f), glm::vec3(0.5f, 0.5f, -0.5f), glm::vec3(0.5f, -0.5f, -0.5f),
	glm::vec3(0.5f, -0.5f, -0.5f), glm::vec3(0.5f, -0.5f, 0.5f), glm::vec3(0.5f, 0.5f, 0.5f),
	// Top face
	glm::vec3(-0.5f, 0.5f, -0.5f), glm::vec3(0.5f, 0.5f, -0.5f), glm::vec3(0.5f, 0.5f, 0.5f),
	glm::vec3(0.5f, 0.5f, 0.5f), glm::vec3(-0.5f, 0.5f, 0.5f), glm::vec3(-0.5f, 0.5f, -0.5f),
	// Bottom face
	glm::vec3(-0.5f, -0.5f, 0.5f), glm::vec3(0.5f, -0.5f, 0.5f), glm::vec3(0.5f, -0.5f, -0.5f),
	glm::vec3(0.5f, -0.5f, -0.5f), glm::vec3(-0.5f, -0.5f, -0.5f), glm::vec3(-0.5f, -0.5f, 0.5f),
};

glm::vec2 vCubeTexCoords[6] =
{
	glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f), glm::vec2(1.0f, 0.0f),
	glm::vec2(1.0f, 0.0f), glm::vec2(0.0f, 0.0f), glm::vec2(0.0f, 1.0f)
};

glm::vec3 vCubeNormals[6] =
{
	glm::vec3(0.0f, 0.0f, 1.0f),
	glm::vec3(0.0f, 0.0f, -1.0f),
	glm::vec3(-1.0f, 0.0f, 0.0f),
	glm::vec3(1.0f, 0.0f, 0.0f),
	glm::vec3(0.0f, 1.0f, 0.0f),
	glm::vec3(0.0f, -1.0f, 0.0f)
};

glm::vec3 vGround[6] =
{
	glm::vec3(-100, -10, -100), glm::vec3(100, -10, -100), glm::vec3(100, -10, 100),
	glm::vec3(100, -10, 100), glm::vec3(-100, -10, 100), glm::vec3(-100, -10, -100)
};

namespace {

void AddTorusVertex(CVertexBufferObject& vboDest, float fCentreRadius, float fTubeRadius,
	float fAngle, float fSinA, float fCosA, float fTube, float fSinT, float fCosT)
{
	float fDist = fCentreRadius + fTubeRadius * fCosT;
	glm::vec3 vPosition(fDist * fSinA, fDist * fCosA, -fTubeRadius * fSinT);
	glm::vec2 vTexCoord(fAngle / twopi, fTube / twopi);
	glm::vec3 vNormal(fSinA * fCosT, fCosA * fCosT, -fSinT);
	vboDest.AddData(&vPosition, sizeof(glm::vec3));
	vboDest.AddData(&vTexCoord, sizeof(glm::vec2));
	vboDest.AddData(&vNormal, sizeof(glm::vec3));
}

} // namespace

// The ring angle starts on +Y and grows toward +X; the tube angle starts on
// the outer equator and grows toward -Z. The angles accumulate in float, so
// the seam's texture coordinate comes out near 1, not 0.
int GenerateTorus(CVertexBufferObject& vboDest, float fRadius, float fTubeRadius, int iSubDivAround, int iSubDivTube)
{
	if (iSubDivAround < 1)
		return 0;

	float fAddAngleAround = twopi / (float)iSubDivAround;
	float fAddAngleTube = twopi / (float)iSubDivTube;

	float fCentreRadius = fRadius - 0.5f * fTubeRadius;

	float fCurAngleAround = 0.0f;
	float fSinA0 = 0.0f, fCosA0 = 1.0f;
	int iFacesAdded = 0;

	for (int i = 0; i < iSubDivAround; i++)
	{
		float fNextAngleAround = fCurAngleAround + fAddAngleAround;
		float fSinA1 = (float)sin((double)fNextAngleAround);
		float fCosA1 = (float)cos((double)fNextAngleAround);

		float fCurAngleTube = 0.0f;
		float fSinT0 = 0.0f, fCosT0 = 1.0f;

		for (int j = 0; j < iSubDivTube; j++)
		{
			float fNextAngleTube = fCurAngleTube + fAddAngleTube;
			float fSinT1 = (float)sin((double)fNextAngleTube);
			float fCosT1 = (float)cos((double)fNextAngleTube);

			// Quad corners: (a0, t1), (a0, t0), (a1, t0), (a1, t1)
			AddTorusVertex(vboDest, fCentreRadius, fTubeRadius, fCurAngleAround, fSinA0, fCosA0, fNextAngleTube, fSinT1, fCosT1);
			AddTorusVertex(vboDest, fCentreRadius, fTubeRadius, fCurAngleAround, fSinA0, fCosA0, fCurAngleTube, fSinT0, fCosT0);
			AddTorusVertex(vboDest, fCentreRadius, fTubeRadius, fNextAngleAround, fSinA1, fCosA1, fCurAngleTube, fSinT0, fCosT0);
			AddTorusVertex(vboDest, fCentreRadius, fTubeRadius, fNextAngleAround, fSinA1, fCosA1, fCurAngleTube, fSinT0, fCosT0);
			AddTorusVertex(vboDest, fCentreRadius, fTubeRadius, fNextAngleAround, fSinA1, fCosA1, fNextAngleTube, fSinT1, fCosT1);
			AddTorusVertex(vboDest, fCentreRadius, fTubeRadius, fCurAngleAround, fSinA0, fCosA0, fNextAngleTube, fSinT1, fCosT1);

			iFacesAdded += 2;

			fCurAngleTube = fNextAngleTube;
			fSinT0 = fSinT1;
			fCosT0 = fCosT1;
		}

		fCurAngleAround = fNextAngleAround;
		fSinA0 = fSinA1;
		fCosA0 = fCosA1;
	}

	return iFacesAdded;
}
