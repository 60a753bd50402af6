// Lesson 08's matrix steps and its sun: the normal matrices the scene builds
// with glm, and the sun position, light direction and sky factor of the
// lesson's own functions.
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "../../lessons/lesson08_simple_lighting/RenderScene.h"
#include "ExactFloats.h"

namespace {

// Compares only the upper left 3 by 3 part, the one that acts on normals. glm indexes the column
// first, so actual[c][r] is row r of column c.
void ExpectMat3(glm::mat4 actual, glm::mat3 expected, const char* what)
{
	for (int c = 0; c < 3; c++)
		for (int r = 0; r < 3; r++)
			EXPECT_NEAR(actual[c][r], expected[c][r], 1e-6f) << what << " [" << c << "][" << r << "]";
}

// Inverting and transposing a translation moves its offsets into the fourth row, which leaves the
// 3 by 3 part the identity.
TEST(Lesson08NormalMatrix, TranslationLeavesNormalsAsTheyAre)
{
	// The last two places are the sun's at pi/4 and pi/2, on its circle of radius 70.
	glm::vec3 vPlaces[] = {
		{0.0f, 0.0f, 0.0f}, {-15.0f, 0.0f, 50.0f}, {15.0f, 0.0f, -25.0f}, {49.497475f, 49.497475f, 0.0f},
		{0.0f, 70.0f, 0.0f},
	};
	for (glm::vec3 v : vPlaces)
	{
		glm::mat4 mModel = glm::translate(glm::mat4(1.0f), v);
		ExpectMat3(glm::transpose(glm::inverse(mModel)), glm::mat3(1.0f), "T(x, y, z)");
	}
}

TEST(Lesson08NormalMatrix, ScaledCrateShrinksNormalsToAnEighth)
{
	for (int i = 0; i < 5; i++)
	{
		// Crates alternate between x = -15 and 15, while z steps through 50, 25, 0, -25 and -50.
		glm::mat4 mModel = glm::translate(glm::mat4(1.0f), glm::vec3(i % 2 == 0 ? -15.0f : 15.0f, 0.0f, 50.0f - 25.0f * i));
		// Multiplied on the right, the scale acts on a vertex before the translation, so the
		// offset itself is not scaled by 8.
		mModel = glm::scale(mModel, glm::vec3(8.0f));
		// The inverse turns the scale of 8 into 1/8, so a unit normal comes out 0.125 long and
		// needs normalising before it is used for lighting.
		glm::mat4 mNormal = glm::transpose(glm::inverse(mModel));
		ExpectMat3(mNormal, glm::mat3(0.125f), "T(x, y, z) S(8)");
		// The fourth row gets the translation terms; with w = 0 they never
		// reach a normal.
		glm::vec4 vNormal = mNormal * glm::vec4(0.0f, 0.0f, -1.0f, 0.0f);
		EXPECT_NEAR(vNormal.x, 0.0f, 1e-6f);
		EXPECT_NEAR(vNormal.y, 0.0f, 1e-6f);
		EXPECT_NEAR(vNormal.z, -0.125f, 1e-6f);
	}
}

TEST(Lesson08Sun, PositionDirectionAndSkyAtTheSunsAngles)
{
	// The sun circles at radius 70 in the XY plane, and its light points back at the origin. At
	// pi/4 that is 70 * 0.7071 = 49.497 for x and y, and a sky of 0.9 * 0.7071 = 0.636; below the
	// horizon the sky stays 0.
	struct { float fAngle; glm::vec3 vPos, vDirection; float fSky; const char* what; } cases[] = {
		{0.7853982f, {49.497475f, 49.497475f, 0.0f}, {-0.70710677f, -0.70710677f, 0.0f}, 0.63639605f, "start, pi/4"},
		{1.5707964f, {0.0f, 70.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 0.9f, "overhead, pi/2"},
		{0.0f, {70.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 0.0f, "horizon in +X, 0"},
		{3.1415927f, {-70.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f, "horizon in -X, pi"},
		{-0.5235988f, {60.621778f, -35.0f, 0.0f}, {-0.8660254f, 0.5f, 0.0f}, 0.0f, "below, -pi/6"},
		{4.712389f, {0.0f, -70.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.0f, "straight below, 3pi/2"},
		{2.3561945f, {-49.497475f, 49.497475f, 0.0f}, {0.70710677f, -0.70710677f, 0.0f}, 0.63639605f, "past the top, 3pi/4"},
	};
	for (auto& c : cases)
	{
		glm::vec3 vPos = SunPosition(c.fAngle);
		EXPECT_NEAR(vPos.x, c.vPos.x, 1e-5f) << c.what;
		EXPECT_NEAR(vPos.y, c.vPos.y, 1e-5f) << c.what;
		EXPECT_EXACT_EQ(vPos.z, 0.0f) << c.what;

		glm::vec3 vDirection = SunLightDirection(c.fAngle);
		EXPECT_NEAR(vDirection.x, c.vDirection.x, 1e-6f) << c.what;
		EXPECT_NEAR(vDirection.y, c.vDirection.y, 1e-6f) << c.what;
		EXPECT_EXACT_EQ(vDirection.z, 0.0f) << c.what;
		EXPECT_NEAR(glm::length(vDirection), 1.0f, 1e-6f) << c.what;

		EXPECT_NEAR(SkyFactor(c.fAngle), c.fSky, 1e-6f) << c.what;
	}
}

TEST(Lesson08Sun, SkyIsBlackWheneverTheSineIsNotPositive)
{
	// The float nearest pi has a sine of about -8.7e-8: just below the horizon.
	for (float fAngle : {0.0f, 3.1415927f, -0.0001f, 3.2f, 4.0f, 6.0f, -1.0f, -3.0f})
	{
		// Exactly 0, not merely close: a sine of -8.7e-8 must not leave a tiny negative colour
		// factor.
		EXPECT_EXACT_EQ(SkyFactor(fAngle), 0.0f) << fAngle;
		EXPECT_GE(SunLightDirection(fAngle).y, 0.0f) << fAngle; // light not falling
	}
	// Angles just inside both horizons: 0.0001 gives 0.00009, which the tolerance of 1e-7 still
	// tells apart from black.
	for (float fAngle : {0.0001f, 0.5f, 1.0f, 2.0f, 3.14f})
		EXPECT_NEAR(SkyFactor(fAngle), 0.9 * std::sin(double(fAngle)), 1e-7) << fAngle;
}

} // namespace
