// Lesson 08's scene buffer as its InitScene leaves it: the test program is
// linked with the lesson's scene, so opening the window runs that InitScene
// (from the lesson's run folder, where its data files are).
#include <vector>

#include "GLTestEnvironment.h"
#include "VertexBufferObject.h"
#include "static_geometry.h"
#include "ExactFloats.h"

extern CVertexBufferObject vboSceneObjects;
extern GLuint uiVAOs;
extern int iTorusFaces1, iTorusFaces2;

namespace {

const int iVertices = 36 + 6 + 3 * 800 + 3 * 200;

// The eight floats of lit vertex i: position, texture coordinate, normal.
std::vector<float> Vertex(int i)
{
	std::vector<float> v(8, -1.0f);
	glBindBuffer(GL_ARRAY_BUFFER, vboSceneObjects.uiBufferID);
	glGetBufferSubData(GL_ARRAY_BUFFER, i * 32, 32, v.data());
	return v;
}

TEST(Lesson08SceneBuffer, HoldsCrateGroundAndBothToriAs3042LitVertices)
{
	EXPECT_EQ(iTorusFaces1, 800);
	EXPECT_EQ(iTorusFaces2, 200);

	glBindBuffer(GL_ARRAY_BUFFER, vboSceneObjects.uiBufferID);
	GLint iSize = -1;
	glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &iSize);
	EXPECT_EQ(iSize, iVertices * 32);
	EXPECT_EQ(vboSceneObjects.vData.size(), 0u);

	glBindVertexArray(uiVAOs);
	struct { int iSize, iOffset; } attributes[] = {{3, 0}, {2, 12}, {3, 20}};
	for (int n = 0; n < 3; n++)
	{
		GLint iEnabled = 0, iComponents = 0, iStride = 0, iType = 0;
		void* pOffset = NULL;
		glGetVertexAttribiv(n, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &iEnabled);
		glGetVertexAttribiv(n, GL_VERTEX_ATTRIB_ARRAY_SIZE, &iComponents);
		glGetVertexAttribiv(n, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &iStride);
		glGetVertexAttribiv(n, GL_VERTEX_ATTRIB_ARRAY_TYPE, &iType);
		glGetVertexAttribPointerv(n, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pOffset);
		EXPECT_EQ(iEnabled, GL_TRUE) << n;
		EXPECT_EQ(iComponents, attributes[n].iSize) << n;
		EXPECT_EQ(iStride, 32) << n;
		EXPECT_EQ(iType, GL_FLOAT) << n;
		EXPECT_EQ((size_t)pOffset, (size_t)attributes[n].iOffset) << n;
	}
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST(Lesson08SceneBuffer, GroundRepeatsItsImageTenTimesWhileTheCrateKeepsOneImagePerFace)
{
	const float fCrate[6][2] = {{0, 1}, {1, 1}, {1, 0}, {1, 0}, {0, 0}, {0, 1}};
	for (int i = 0; i < 6; i++)
	{
		// The shared array keeps the ground's scaled coordinates.
		EXPECT_EXACT_EQ(vCubeTexCoords[i].x, 10.0f * fCrate[i][0]) << i;
		EXPECT_EXACT_EQ(vCubeTexCoords[i].y, 10.0f * fCrate[i][1]) << i;

		std::vector<float> vCrate = Vertex(30 + i); // the bottom face
		EXPECT_EXACT_EQ(vCrate[3], fCrate[i][0]) << i;
		EXPECT_EXACT_EQ(vCrate[4], fCrate[i][1]) << i;
		EXPECT_EXACT_EQ(vCrate[5], 0.0f);
		EXPECT_EXACT_EQ(vCrate[6], -1.0f);

		std::vector<float> vGroundVertex = Vertex(36 + i);
		EXPECT_EXACT_EQ(vGroundVertex[0], vGround[i].x) << i;
		EXPECT_EXACT_EQ(vGroundVertex[1], -10.0f) << i;
		EXPECT_EXACT_EQ(vGroundVertex[2], vGround[i].z) << i;
		EXPECT_EXACT_EQ(vGroundVertex[3], 10.0f * fCrate[i][0]) << i;
		EXPECT_EXACT_EQ(vGroundVertex[4], 10.0f * fCrate[i][1]) << i;
		EXPECT_EXACT_EQ(vGroundVertex[5], 0.0f);
		EXPECT_EXACT_EQ(vGroundVertex[6], 1.0f);
		EXPECT_EXACT_EQ(vGroundVertex[7], 0.0f);
	}
}

TEST(Lesson08SceneBuffer, SunTorusStartsRightAfterTheSmallOne)
{
	// First vertex of each torus: ring angle 0, one tube step in. The small
	// torus's tube centre lies 6 from its axis, the sun's 7.
	struct { int iFirst; float fCentre, fTube; int iSteps; } tori[] = {
		{42, 6.0f, 2.0f, 20}, {42 + 3 * 800, 7.0f, 6.0f, 10},
	};
	for (auto& t : tori)
	{
		float fStep = twopi / t.iSteps;
		std::vector<float> v = Vertex(t.iFirst);
		EXPECT_NEAR(v[0], 0.0f, 1e-6f) << t.iFirst;
		EXPECT_NEAR(v[1], t.fCentre + t.fTube * cos(fStep), 1e-5f) << t.iFirst;
		EXPECT_NEAR(v[2], -t.fTube * sin(fStep), 1e-5f) << t.iFirst;
	}
}

} // namespace
