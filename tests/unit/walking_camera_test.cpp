/*
 * Drives CWalkingCamera with simulated keys and frame times and compares eye, look-at and up with
 * values worked out by hand. The camera takes its keys from Hold and its time step from the global
 * appMain.fFrameInterval, so both must be set before update runs. W and S shift eye and look-at
 * together by offset times speed times interval, while A and D swing the look-at round the eye by
 * a quarter turn per second. The last test checks the matrix from look instead.
 */
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "HeldKeys.h"
#include "OpenGLApp.h"
#include "WalkingCamera.h"
#include "ExactFloats.h"

namespace {

// Rounding adds up over as many as 60 updates, and floats near 20 lie about 2e-6 apart, so exact
// comparison would fail after movement.
const float fTol = 1e-4f;

void ExpectVec(glm::vec3 actual, glm::vec3 expected, const char* what)
{
	EXPECT_NEAR(actual.x, expected.x, fTol) << what;
	EXPECT_NEAR(actual.y, expected.y, fTol) << what;
	EXPECT_NEAR(actual.z, expected.z, fTol) << what;
}

// Lesson 07's start: eye (0, 0, -20) looking along +Z, speed 15.
CWalkingCamera Lesson07Camera()
{
	return CWalkingCamera(glm::vec3(0, 0, -20), glm::vec3(0, 0, -19), glm::vec3(0, 1, 0), 15.0f);
}

// Runs frames of the given durations with the keys held throughout.
void RunFrames(CWalkingCamera& camera, const std::vector<float>& frames)
{
	for (float fInterval : frames)
	{
		// update takes no argument, so the interval must be in the global before the call; the
		// last value stays there after the loop.
		appMain.fFrameInterval = fInterval;
		camera.update();
	}
}

std::vector<float> Frames(int count, float fInterval)
{
	return std::vector<float>(count, fInterval);
}

class WalkingCameraTest : public HeldKeysTest {};

TEST_F(WalkingCameraTest, ConstructorsStoreTheirValues)
{
	CWalkingCamera def;
	ExpectVec(def.vPosition, glm::vec3(0, 0, 0), "default eye");
	ExpectVec(def.vLookAt, glm::vec3(0, 0, -1), "default look-at");
	ExpectVec(def.vUpDir, glm::vec3(0, 1, 0), "default up");
	EXPECT_EXACT_EQ(def.fMoveSpeed, 25.0f);

	CWalkingCamera cam(glm::vec3(1, 2, 3), glm::vec3(4, 5, 6), glm::vec3(7, 8, 9), 35.0f);
	ExpectVec(cam.vPosition, glm::vec3(1, 2, 3), "eye");
	ExpectVec(cam.vLookAt, glm::vec3(4, 5, 6), "look-at");
	ExpectVec(cam.vUpDir, glm::vec3(7, 8, 9), "up");
	EXPECT_EXACT_EQ(cam.fMoveSpeed, 35.0f);
}

TEST_F(WalkingCameraTest, OpposingKeysCancelAndOtherKeysDoNothing)
{
	const struct { const char* name; std::initializer_list<SDL_Scancode> keys; } cases[] = {
		{"none", {}},
		{"W+S", {SDL_SCANCODE_W, SDL_SCANCODE_S}},
		{"A+D", {SDL_SCANCODE_A, SDL_SCANCODE_D}},
		{"W+S+A+D", {SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_A, SDL_SCANCODE_D}},
		{"arrows", {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		Hold(c.keys);
		CWalkingCamera camera = Lesson07Camera();
		RunFrames(camera, Frames(10, 0.1f));
		ExpectVec(camera.vPosition, glm::vec3(0, 0, -20), "eye");
		ExpectVec(camera.vLookAt, glm::vec3(0, 0, -19), "look-at");
	}
}

// The durations of each split add up to one second, as in 0.5 + 0.125 + 0.3 + 0.075, so the angle
// is pi/2 at every frame rate. Facing +Z with +Y up, left is +X: under A the offset (0, 0, 1)
// becomes (1, 0, 0).
TEST_F(WalkingCameraTest, TurningForOneSecondIsAQuarterTurn)
{
	// However the second is split into frames.
	const struct { const char* name; std::vector<float> frames; } splits[] = {
		{"1 x 1 s", Frames(1, 1.0f)},
		{"4 x 0.25 s", Frames(4, 0.25f)},
		{"60 x 1/60 s", Frames(60, 1.0f / 60.0f)},
		{"uneven", {0.5f, 0.125f, 0.3f, 0.075f}},
	};
	for (const auto& s : splits)
	{
		SCOPED_TRACE(s.name);

		Hold({SDL_SCANCODE_A});
		CWalkingCamera left = Lesson07Camera();
		RunFrames(left, s.frames);
		ExpectVec(left.vPosition, glm::vec3(0, 0, -20), "A: eye stays");
		ExpectVec(left.vLookAt, glm::vec3(1, 0, -20), "A: turned left to +X");

		// Relies on Hold replacing the keys held before: with A still down, the two would cancel
		// and the look-at would stay put.
		Hold({SDL_SCANCODE_D});
		CWalkingCamera right = Lesson07Camera();
		RunFrames(right, s.frames);
		ExpectVec(right.vPosition, glm::vec3(0, 0, -20), "D: eye stays");
		ExpectVec(right.vLookAt, glm::vec3(-1, 0, -20), "D: turned right to -X");
	}
}

TEST_F(WalkingCameraTest, TurningKeepsHeightAndHorizontalLength)
{
	// A sloped offset of horizontal length 2 and height 1.
	Hold({SDL_SCANCODE_A});
	// The offset is (0, 1, 2). Turning it by pi/4 about the vertical keeps y = 1 and gives x = z =
	// 2 sin(pi/4) = sqrt(2).
	CWalkingCamera camera(glm::vec3(1, 2, 3), glm::vec3(1, 3, 5), glm::vec3(0, 1, 0), 15.0f);
	RunFrames(camera, Frames(2, 0.25f)); // pi/4
	ExpectVec(camera.vPosition, glm::vec3(1, 2, 3), "eye");
	ExpectVec(camera.vLookAt - camera.vPosition, glm::vec3(std::sqrt(2.0f), 1, std::sqrt(2.0f)), "offset");
}

// Four frames of 0.25 s at speed 15 walk 15 offsets: length 1 takes z from -20 to -5, length 2 to
// -20 + 30 = 10, and (0.6, 0.8, 0) adds (9, 12, 0).
TEST_F(WalkingCameraTest, WalkingMovesBothPointsAlongTheOffset)
{
	const struct {
		const char* name;
		SDL_Scancode key;
		glm::vec3 lookAt; // the eye is (0, 0, -20)
		glm::vec3 expectedEye;
	} cases[] = {
		{"W, offset 1", SDL_SCANCODE_W, glm::vec3(0, 0, -19), glm::vec3(0, 0, -5)},
		{"S, offset 1", SDL_SCANCODE_S, glm::vec3(0, 0, -19), glm::vec3(0, 0, -35)},
		// The offset is the unit of a step: length 2 walks twice as far.
		{"W, offset 2", SDL_SCANCODE_W, glm::vec3(0, 0, -18), glm::vec3(0, 0, 10)},
		// A sloped offset walks up the slope.
		{"W, sloped", SDL_SCANCODE_W, glm::vec3(0.6f, 0.8f, -20), glm::vec3(9, 12, -20)},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		Hold({c.key});
		CWalkingCamera camera(glm::vec3(0, 0, -20), c.lookAt, glm::vec3(0, 1, 0), 15.0f);
		glm::vec3 vOffset = c.lookAt - glm::vec3(0, 0, -20);
		RunFrames(camera, Frames(4, 0.25f));
		ExpectVec(camera.vPosition, c.expectedEye, "eye");
		ExpectVec(camera.vLookAt - camera.vPosition, vOffset, "offset kept");
		ExpectVec(camera.vUpDir, glm::vec3(0, 1, 0), "up kept");
	}
}

// The step is 15 * 0.25 = 3.75, from z = -20 to -16.25. Turning by pi/8 first would also push the
// eye about 1.44 sideways in x.
TEST_F(WalkingCameraTest, WalkAndTurnInOneFrameWalksFirst)
{
	// The step goes along the offset from before the turn.
	Hold({SDL_SCANCODE_W, SDL_SCANCODE_A});
	CWalkingCamera camera = Lesson07Camera();
	RunFrames(camera, {0.25f});
	const float fAngle = 1.5707964f * 0.25f;
	ExpectVec(camera.vPosition, glm::vec3(0, 0, -16.25f), "eye");
	ExpectVec(camera.vLookAt, glm::vec3(std::sin(fAngle), 0, -16.25f + std::cos(fAngle)), "look-at");
}

// Compared exactly: a zero step and a zero angle must leave no rounding behind, even with keys
// held.
TEST_F(WalkingCameraTest, ZeroFrameIntervalChangesNothing)
{
	Hold({SDL_SCANCODE_W, SDL_SCANCODE_A});
	CWalkingCamera camera = Lesson07Camera();
	RunFrames(camera, Frames(5, 0.0f));
	EXPECT_EXACT_EQ(camera.vPosition, glm::vec3(0, 0, -20));
	EXPECT_EXACT_EQ(camera.vLookAt, glm::vec3(0, 0, -19));
}

TEST_F(WalkingCameraTest, LookIsTheLookAtViewAndChangesNothing)
{
	const CWalkingCamera cameras[] = {
		Lesson07Camera(),
		CWalkingCamera(glm::vec3(0, 3, -20), glm::vec3(0, 3, -19), glm::vec3(0, 1, 0), 35.0f),
		CWalkingCamera(glm::vec3(4, 1, 2), glm::vec3(4.6f, 1.5f, 1.2f), glm::vec3(0, 1, 0), 35.0f),
	};
	for (CWalkingCamera camera : cameras)
	{
		const CWalkingCamera before = camera;
		glm::mat4 mView = camera.look();
		EXPECT_EXACT_EQ(mView, camera.look());
		EXPECT_EXACT_EQ(camera.vPosition, before.vPosition);
		EXPECT_EXACT_EQ(camera.vLookAt, before.vLookAt);
		EXPECT_EXACT_EQ(camera.vUpDir, before.vUpDir);

		// The eye goes to the origin and the point looked at onto -Z at
		// its distance; up stays up, and +X of the view is the right.
		glm::vec3 f = glm::normalize(camera.vLookAt - camera.vPosition);
		glm::vec3 right = glm::normalize(glm::cross(f, camera.vUpDir));
		float fDist = glm::length(camera.vLookAt - camera.vPosition);
		ExpectVec(glm::vec3(mView * glm::vec4(camera.vPosition, 1)), glm::vec3(0, 0, 0), "eye");
		ExpectVec(glm::vec3(mView * glm::vec4(camera.vLookAt, 1)), glm::vec3(0, 0, -fDist), "look-at");
		ExpectVec(glm::vec3(mView * glm::vec4(camera.vPosition + right, 1)), glm::vec3(1, 0, 0), "right");
		// Only the sign is checked, because a pitched view shortens world up: the third camera
		// rises 0.5 over a horizontal 1, which gives y of about 0.89.
		EXPECT_GT((mView * glm::vec4(camera.vPosition + glm::vec3(0, 1, 0), 1)).y, 0.0f);
		// Exact equality ties look to the rounding of glm::lookAt; an equivalent formula of its
		// own could fail here.
		EXPECT_EXACT_EQ(mView, glm::lookAt(camera.vPosition, camera.vLookAt, camera.vUpDir));
	}
}

} // namespace
