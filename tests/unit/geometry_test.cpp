// The shared cube and ground arrays and the torus generator, read back from
// a buffer's staging bytes without any GL call.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "static_geometry.h"
#include "ExactFloats.h"

namespace {

struct LitVertex
{
	glm::vec3 vPosition;
	glm::vec2 vTexCoord;
	glm::vec3 vNormal;
};
static_assert(sizeof(LitVertex) == 32, "lit vertex is 32 bytes");

std::vector<LitVertex> StagedVertices(const CVertexBufferObject& vbo)
{
	std::vector<LitVertex> v(vbo.vData.size() / sizeof(LitVertex));
	memcpy(v.data(), vbo.vData.data(), v.size() * sizeof(LitVertex));
	return v;
}

TEST(GenerateTorus, CountsAndExtentsOfTheTwoToriInUse)
{
	struct { float fRadius, fTube; int n, m, iFaces; float fMinDist, fMaxDist; } cases[] = {
		{7, 2, 20, 20, 800, 4, 8},
		{10, 6, 10, 10, 200, 1, 13},
	};
	for (auto& c : cases)
	{
		SCOPED_TRACE(c.fRadius);
		CVertexBufferObject vbo;
		EXPECT_EQ(GenerateTorus(vbo, c.fRadius, c.fTube, c.n, c.m), c.iFaces);
		ASSERT_EQ(vbo.vData.size(), (size_t)c.iFaces * 3 * 32);
		float fMin = 1e9f, fMax = -1e9f;
		for (const LitVertex& v : StagedVertices(vbo))
		{
			float d = std::hypot(v.vPosition.x, v.vPosition.y);
			fMin = std::min(fMin, d);
			fMax = std::max(fMax, d);
			EXPECT_FLOAT_AT_MOST(std::fabs(v.vPosition.z), c.fTube + 1e-5f);
			EXPECT_NEAR(glm::length(v.vNormal), 1.0f, 1e-5f);
		}
		EXPECT_FLOAT_AT_MOST(c.fMinDist - 1e-4f, fMin);
		EXPECT_FLOAT_AT_MOST(fMax, c.fMaxDist + 1e-4f);
		// The ring's inner and outer edges are reached, not just bounded.
		EXPECT_NEAR(fMin, c.fMinDist, 0.05f * c.fMaxDist);
		EXPECT_NEAR(fMax, c.fMaxDist, 1e-4f);
	}
}

TEST(GenerateTorus, NoSubdivisionsAppendNothing)
{
	struct { int n, m; } cases[] = {{0, 20}, {-3, 20}, {20, 0}, {20, -1}, {0, 0}};
	for (auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.n << ", " << c.m);
		CVertexBufferObject vbo;
		unsigned char bByte = 0x5A;
		vbo.AddData(&bByte, 1);
		EXPECT_EQ(GenerateTorus(vbo, 7, 2, c.n, c.m), 0);
		ASSERT_EQ(vbo.vData.size(), 1u) << "staged bytes are left as they were";
		EXPECT_EQ(vbo.vData[0], 0x5A);
	}
}

TEST(GenerateTorus, FirstVertexAndTheSeamOfTheLastQuad)
{
	CVertexBufferObject vbo;
	const int m = 20;
	GenerateTorus(vbo, 7, 2, 20, m);
	std::vector<LitVertex> v = StagedVertices(vbo);
	float dT = twopi / m;
	const float rc = 7 - 0.5f * 2, r = 2;

	const LitVertex& first = v[0];
	EXPECT_FLOAT_EQ(first.vPosition.x, 0);
	EXPECT_NEAR(first.vPosition.y, rc + r * std::cos(dT), 1e-5f);
	EXPECT_NEAR(first.vPosition.z, -r * std::sin(dT), 1e-5f);
	EXPECT_FLOAT_EQ(first.vNormal.x, 0);
	EXPECT_NEAR(first.vNormal.y, std::cos(dT), 1e-6f);
	EXPECT_NEAR(first.vNormal.z, -std::sin(dT), 1e-6f);
	EXPECT_FLOAT_EQ(first.vTexCoord.x, 0);
	EXPECT_NEAR(first.vTexCoord.y, 1.0f / m, 1e-6f);
	// The second and third corners: (a0, t0) on the outer equator at +Y,
	// then (a1, t0) one ring step toward +X.
	EXPECT_NEAR(v[1].vPosition.y, rc + r, 1e-6f);
	EXPECT_FLOAT_EQ(v[1].vPosition.z, 0);
	EXPECT_GT(v[2].vPosition.x, 0);

	// The last quad ends on accumulated angles near 2 pi, so its far corner
	// (a1, t1) has texture coordinates near (1, 1), not (0, 0).
	const LitVertex& far = v[v.size() - 2];
	EXPECT_NEAR(far.vTexCoord.x, 1.0f, 1e-5f);
	EXPECT_NEAR(far.vTexCoord.y, 1.0f, 1e-5f);
	EXPECT_NEAR(far.vPosition.y, rc + r, 1e-4f);
}

// Counter-clockwise as seen from the outward normal's side.
float Winding(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 vOutward)
{
	return glm::dot(glm::cross(b - a, c - a), vOutward);
}

TEST(GenerateTorus, TrianglesRunCounterClockwiseSeenFromOutsideTheTube)
{
	CVertexBufferObject vbo;
	GenerateTorus(vbo, 7, 2, 20, 20);
	std::vector<LitVertex> v = StagedVertices(vbo);
	for (size_t i = 0; i < v.size(); i += 3)
	{
		glm::vec3 vNormal = v[i].vNormal + v[i + 1].vNormal + v[i + 2].vNormal;
		ASSERT_GT(Winding(v[i].vPosition, v[i + 1].vPosition, v[i + 2].vPosition, vNormal), 0) << "triangle " << i / 3;
	}
}

TEST(StaticGeometry, CubeFacesRunClockwiseFromOutsideAndShowTheImageUpright)
{
	// The viewer's right and up on each face, seen from outside, with the
	// directions in which s and t grow on it.
	struct { glm::vec3 vRight, vUp; } faces[6] = {
		{{1, 0, 0}, {0, 1, 0}},  // front, seen from +Z
		{{-1, 0, 0}, {0, 1, 0}}, // back
		{{0, 0, 1}, {0, 1, 0}},  // left
		{{0, 0, -1}, {0, 1, 0}}, // right
		{{1, 0, 0}, {0, 0, -1}}, // top: t toward -Z
		{{1, 0, 0}, {0, 0, 1}},  // bottom: t toward +Z
	};
	for (int f = 0; f < 6; f++)
	{
		SCOPED_TRACE(f);
		glm::vec3 vNormal = vCubeNormals[f];
		EXPECT_EQ(glm::cross(faces[f].vRight, faces[f].vUp), vNormal) << "right, up and outward normal";
		for (int k = 0; k < 6; k++)
		{
			glm::vec3 p = vCubeVertices[6 * f + k];
			EXPECT_FLOAT_EQ(glm::dot(p, vNormal), 0.5f) << "vertex lies on the face";
			// With vertex i taking texture coordinate i % 6, s follows the
			// viewer's right and t the viewer's up.
			glm::vec2 st = vCubeTexCoords[k];
			EXPECT_FLOAT_EQ(st.x, glm::dot(p, faces[f].vRight) + 0.5f);
			EXPECT_FLOAT_EQ(st.y, glm::dot(p, faces[f].vUp) + 0.5f);
		}
		for (int t = 0; t < 2; t++)
		{
			const glm::vec3* tri = &vCubeVertices[6 * f + 3 * t];
			EXPECT_LT(Winding(tri[0], tri[1], tri[2], vNormal), 0) << "clockwise, triangle " << t;
		}
	}
}

TEST(StaticGeometry, GroundIsTwoClockwiseTrianglesCoveringTheSquareFromAbove)
{
	glm::vec3 vUp(0, 1, 0);
	EXPECT_LT(Winding(vGround[0], vGround[1], vGround[2], vUp), 0);
	EXPECT_LT(Winding(vGround[3], vGround[4], vGround[5], vUp), 0);
	float fArea = 0;
	for (int t = 0; t < 2; t++)
		fArea += 0.5f * glm::length(glm::cross(vGround[3 * t + 1] - vGround[3 * t], vGround[3 * t + 2] - vGround[3 * t]));
	EXPECT_FLOAT_EQ(fArea, 200.0f * 200.0f);
	for (const glm::vec3& p : vGround)
	{
		EXPECT_FLOAT_EQ(p.y, -10.0f);
		EXPECT_FLOAT_EQ(std::fabs(p.x), 100.0f);
		EXPECT_FLOAT_EQ(std::fabs(p.z), 100.0f);
	}
}

} // namespace
