/*
 * Checks the flying camera's mouse look, key movement, angles and view matrix against values
 * worked out by hand, with no window open. Mouse tests pass offsets straight to RotateWithMouse.
 * Key tests go through two shared states that update reads: SDL's keyboard array, filled by Hold,
 * and appMain.fFrameInterval, which outlives a test and so is set before update wherever keys are
 * held. Results that went through trigonometry are compared with a tolerance, and vectors that
 * must not change at all are compared exactly.
 */
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "FlyingCamera.h"
#include "HeldKeys.h"
#include "OpenGLApp.h"
#include "ExactFloats.h"

namespace {

const float fTol = 1e-5f;
// One degree in radians, pi / 180: mouse offsets are in degrees, while GetAngleX and GetAngleY
// return radians.
const float fDeg = 0.017453292f;

// Compares each component on its own, so a failure shows which axis is off as well as which
// vector.
void ExpectVec(glm::vec3 actual, glm::vec3 expected, const char* what)
{
	EXPECT_NEAR(actual.x, expected.x, fTol) << what;
	EXPECT_NEAR(actual.y, expected.y, fTol) << what;
	EXPECT_NEAR(actual.z, expected.z, fTol) << what;
}

// Exact on purpose: a dropped tilt or a zero step must leave the very same floats, which a
// tolerance would not prove. Speed and sensitivity are not compared.
void ExpectUnchanged(const CFlyingCamera& camera, const CFlyingCamera& before)
{
	EXPECT_EXACT_EQ(camera.vPosition, before.vPosition);
	EXPECT_EXACT_EQ(camera.vLookAt, before.vLookAt);
	EXPECT_EXACT_EQ(camera.vUpDir, before.vUpDir);
}

// Lesson 10's camera, with W, S, A and D.
CFlyingCamera Lesson10Camera(glm::vec3 vLookAt = glm::vec3(0, 0, -1))
{
	// Speed 25 units a second: with the 0.5 second frame the key tests set, one update moves 25 *
	// 0.5 = 12.5 units per key.
	CFlyingCamera camera(glm::vec3(0, 0, 0), vLookAt, glm::vec3(0, 1, 0), 25.0f, 0.1f);
	camera.SetMovingKeys(SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_A, SDL_SCANCODE_D);
	return camera;
}

// The base fixture starts SDL and releases all keys before each test, so no key carries over from
// the one before.
class FlyingCameraTest : public HeldKeysTest {};

TEST_F(FlyingCameraTest, DefaultConstructor)
{
	CFlyingCamera camera;
	ExpectVec(camera.vPosition, glm::vec3(0, 0, 0), "eye");
	ExpectVec(camera.vLookAt, glm::vec3(0, 0, -1), "look-at");
	ExpectVec(camera.vUpDir, glm::vec3(0, 1, 0), "up");
	EXPECT_EXACT_EQ(camera.fMoveSpeed, 25.0f);
	EXPECT_EXACT_EQ(camera.fMouseSensitivity, 0.1f);
}

TEST_F(FlyingCameraTest, PitchLimitIsStrictAndDropsTheTiltWhole)
{
	// From a level view dy is the new pitch in degrees. 89.79 is still applied and 89.8 is not, so
	// the limit itself is already out of range, upwards and downwards alike.
	const struct { float dy; bool applied; } cases[] = {
		{89.79f, true}, {89.8f, false}, {-89.79f, true}, {-89.8f, false},
		{100.0f, false}, {-100.0f, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.dy);
		CFlyingCamera camera;
		// A copy taken before the motion is the reference for the tilts that must be dropped.
		const CFlyingCamera before = camera;
		camera.RotateWithMouse(0.0f, c.dy);
		if (c.applied)
		{
			float fPitch = c.dy * fDeg;
			EXPECT_NEAR(camera.GetAngleX(), fPitch, 1e-4f);
			// The default view is 1 long, so its tip moves on a unit circle: at 89.79 degrees that
			// is about (0, 0.99999, -0.00367), almost straight up but still short of the up
			// vector.
			ExpectVec(camera.vLookAt, glm::vec3(0, std::sin(fPitch), -std::cos(fPitch)), "look-at");
			EXPECT_EXACT_EQ(camera.vPosition, before.vPosition);
		}
		else
			ExpectUnchanged(camera, before);
	}
}

TEST_F(FlyingCameraTest, TiltPastTheLimitIsNotClamped)
{
	// 30 + 30 degrees up; a third 30 would pass 89.8 and is dropped, not
	// shortened to the limit.
	CFlyingCamera camera;
	camera.RotateWithMouse(0.0f, 30.0f);
	camera.RotateWithMouse(0.0f, 30.0f);
	const CFlyingCamera before = camera;
	camera.RotateWithMouse(0.0f, 30.0f);
	ExpectUnchanged(camera, before);
	EXPECT_NEAR(camera.GetAngleX(), 60.0f * fDeg, 1e-4f);
	// Down again from there is allowed.
	camera.RotateWithMouse(0.0f, -30.0f);
	EXPECT_NEAR(camera.GetAngleX(), 30.0f * fDeg, 1e-4f);
}

TEST_F(FlyingCameraTest, MouseMotionTurnsAndTilts)
{
	// The default sensitivity is 0.1, yet 10 turns by a full 10 degrees: sin 10 = 0.1736 sideways
	// or up, cos 10 = 0.9848 forward. Eye and up vector stay put in all cases.
	const struct { const char* name; float dx, dy; glm::vec3 lookAt; } cases[] = {
		{"right 10", 10, 0, glm::vec3(0.1736482f, 0, -0.9848078f)},
		{"left 10", -10, 0, glm::vec3(-0.1736482f, 0, -0.9848078f)},
		{"up 10 (positive dy)", 0, 10, glm::vec3(0, 0.1736482f, -0.9848078f)},
		{"down 10", 0, -10, glm::vec3(0, -0.1736482f, -0.9848078f)},
		// The turn stays when the tilt of the same call is dropped.
		{"right 10, tilt 100 dropped", 10, 100, glm::vec3(0.1736482f, 0, -0.9848078f)},
		{"right 90", 90, 0, glm::vec3(1, 0, 0)},
		{"none", 0, 0, glm::vec3(0, 0, -1)},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		CFlyingCamera camera;
		camera.RotateWithMouse(c.dx, c.dy);
		ExpectVec(camera.vLookAt, c.lookAt, "look-at");
		ExpectVec(camera.vPosition, glm::vec3(0, 0, 0), "eye");
		ExpectVec(camera.vUpDir, glm::vec3(0, 1, 0), "up");
	}
}

TEST_F(FlyingCameraTest, TurnThenTiltAboutTheNewSideAxis)
{
	// After a quarter turn right the view is +X; the tilt turns about the
	// new side axis, so the view rises towards +X, away from the eye.
	CFlyingCamera camera(glm::vec3(5, 1, 2), glm::vec3(5, 1, 0), glm::vec3(0, 1, 0), 25.0f, 0.1f);
	camera.RotateWithMouse(90.0f, 45.0f);
	// The turn takes the look-at to (7, 1, 2), 2 from the eye; tilting that by 45 degrees leaves 2
	// * cos 45 = sqrt(2) along +X and as much upwards. Tilting about the old side axis, X, would
	// not raise the view at all.
	ExpectVec(camera.vLookAt, glm::vec3(5 + std::sqrt(2.0f), 1 + std::sqrt(2.0f), 2), "look-at");
	EXPECT_NEAR(camera.GetAngleY(), 1.5707964f, 1e-5f);
	EXPECT_NEAR(camera.GetAngleX(), 0.7853982f, 1e-5f);
}

TEST_F(FlyingCameraTest, HeadingAndPitchOfLookAtPoints)
{
	// Heading grows clockwise seen from above, from 0 at -Z through pi/2 at +X, and stays in 0 to
	// 2 pi: a view to the left is 3 pi/2 = 4.712, not -pi/2. Pitch is positive upwards, for (2, 5,
	// 0) atan(5 / 2) = 1.19.
	const struct { glm::vec3 lookAt; float heading, pitch; } cases[] = {
		{glm::vec3(0, 0, -1), 0.0f, 0.0f},
		{glm::vec3(1, 0, 0), 1.5707964f, 0.0f},
		{glm::vec3(0, 0, 1), 3.1415927f, 0.0f},
		{glm::vec3(-1, 0, 0), 4.712389f, 0.0f},
		{glm::vec3(1, 0, -1), 0.7853982f, 0.0f},
		{glm::vec3(-1, 0, -1), 5.497787f, 0.0f},
		{glm::vec3(0, 1, -1), 0.0f, 0.7853982f},
		{glm::vec3(0, -1, -1), 0.0f, -0.7853982f},
		// Neither depends on the distance; the heading not on the pitch.
		{glm::vec3(-30, 0, -30), 5.497787f, 0.0f},
		{glm::vec3(2, 5, 0), 1.5707964f, 1.1902899f},
		{glm::vec3(0, -7, 7), 3.1415927f, -0.7853982f},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.lookAt.x << ", " << c.lookAt.y << ", " << c.lookAt.z);
		CFlyingCamera camera(glm::vec3(0, 0, 0), c.lookAt, glm::vec3(0, 1, 0), 25.0f, 0.1f);
		EXPECT_NEAR(camera.GetAngleY(), c.heading, 1e-5f);
		EXPECT_NEAR(camera.GetAngleX(), c.pitch, 1e-5f);
		// The same seen from another eye.
		glm::vec3 vEye(3, -2, 8);
		// Eye and look-at shifted together must give the same angles, since only their difference
		// counts.
		CFlyingCamera moved(vEye, vEye + c.lookAt, glm::vec3(0, 1, 0), 25.0f, 0.1f);
		EXPECT_NEAR(moved.GetAngleY(), c.heading, 1e-5f);
		EXPECT_NEAR(moved.GetAngleX(), c.pitch, 1e-5f);
	}
}

TEST_F(FlyingCameraTest, HeldKeysMoveAlongViewAndSide)
{
	// A 12.5 step along a view 45 degrees up splits into equal parts, 12.5 / sqrt(2) = 8.84 up and
	// 8.84 forward.
	const float h = 12.5f / std::sqrt(2.0f);
	const struct {
		const char* name;
		glm::vec3 lookAt; // the eye is at the origin
		std::initializer_list<SDL_Scancode> keys;
		glm::vec3 move;
	} cases[] = {
		{"forward", glm::vec3(0, 0, -1), {SDL_SCANCODE_W}, glm::vec3(0, 0, -12.5f)},
		{"backward", glm::vec3(0, 0, -1), {SDL_SCANCODE_S}, glm::vec3(0, 0, 12.5f)},
		{"left", glm::vec3(0, 0, -1), {SDL_SCANCODE_A}, glm::vec3(-12.5f, 0, 0)},
		{"right", glm::vec3(0, 0, -1), {SDL_SCANCODE_D}, glm::vec3(12.5f, 0, 0)},
		{"forward, look-at 2 away", glm::vec3(0, 0, -2), {SDL_SCANCODE_W}, glm::vec3(0, 0, -12.5f)},
		{"left, look-at 2 away", glm::vec3(0, 0, -2), {SDL_SCANCODE_A}, glm::vec3(-12.5f, 0, 0)},
		{"forward, looking up climbs", glm::vec3(0, 1, -1), {SDL_SCANCODE_W}, glm::vec3(0, h, -h)},
		// Keys add up with no renormalisation.
		{"forward + right", glm::vec3(0, 0, -1), {SDL_SCANCODE_W, SDL_SCANCODE_D}, glm::vec3(12.5f, 0, -12.5f)},
		{"forward + backward", glm::vec3(0, 0, -1), {SDL_SCANCODE_W, SDL_SCANCODE_S}, glm::vec3(0, 0, 0)},
		{"left + right", glm::vec3(0, 0, -1), {SDL_SCANCODE_A, SDL_SCANCODE_D}, glm::vec3(0, 0, 0)},
		{"other keys", glm::vec3(0, 0, -1), {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT}, glm::vec3(0, 0, 0)},
	};
	appMain.fFrameInterval = 0.5f;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Hold releases the keys of the previous case first; otherwise the cases would add up.
		Hold(c.keys);
		CFlyingCamera camera = Lesson10Camera(c.lookAt);
		camera.update();
		ExpectVec(camera.vPosition, c.move, "eye");
		// The look-at has to travel with the eye by the same step, or moving would also turn the
		// view.
		ExpectVec(camera.vLookAt, c.lookAt + c.move, "look-at");
	}
}

TEST_F(FlyingCameraTest, MovingKeysAreThoseSet)
{
	appMain.fFrameInterval = 0.5f;
	// W and Up are both down for the two cameras below, so each must pick out its own keys.
	Hold({SDL_SCANCODE_W, SDL_SCANCODE_UP});

	// W is held, but a camera without SetMovingKeys must not fall back on it.
	CFlyingCamera unset; // no moving keys yet
	unset.update();
	ExpectVec(unset.vPosition, glm::vec3(0, 0, 0), "keys never set");

	CFlyingCamera arrows;
	// With the arrows set, Up alone moves it by 12.5; had W counted as well, the step would be 25.
	arrows.SetMovingKeys(SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT);
	arrows.update();
	ExpectVec(arrows.vPosition, glm::vec3(0, 0, -12.5f), "Up is forward, W is nothing");
}

TEST_F(FlyingCameraTest, ZeroFrameIntervalMovesNothing)
{
	appMain.fFrameInterval = 0.0f;
	Hold({SDL_SCANCODE_W, SDL_SCANCODE_D});
	// The view is slanted and about 0.71 long, so an update that normalised it would change the
	// look-at and fail the exact comparison.
	CFlyingCamera camera = Lesson10Camera(glm::vec3(0.3f, 0.4f, -0.5f));
	const CFlyingCamera before = camera;
	camera.update();
	ExpectUnchanged(camera, before);
}

TEST_F(FlyingCameraTest, SensitivityHasNoEffectAndDistanceIsKept)
{
	// The two cameras differ in sensitivity alone, 1.0 against 0.1.
	CFlyingCamera coarse(glm::vec3(1, 2, 3), glm::vec3(1, 2, 2), glm::vec3(0, 1, 0), 25.0f, 1.0f);
	CFlyingCamera fine(glm::vec3(1, 2, 3), glm::vec3(1, 2, 2), glm::vec3(0, 1, 0), 25.0f, 0.1f);
	// The order matters: the pitch runs 25, 37, -23, and then 125 would give 102 and is dropped,
	// while the turn of 3 in that pair still counts.
	const float motion[][2] = {{10, 0}, {0, 25}, {-37, 12}, {200, -60}, {3, 125}, {-1, -1}};
	for (const auto& m : motion)
	{
		coarse.RotateWithMouse(m[0], m[1]);
		fine.RotateWithMouse(m[0], m[1]);
	}
	EXPECT_EXACT_EQ(coarse.vLookAt, fine.vLookAt);
	EXPECT_EXACT_EQ(coarse.vPosition, fine.vPosition);
	// Six rotations in a row must not let rounding stretch or shrink the view, which starts 1
	// long.
	EXPECT_NEAR(glm::length(fine.vLookAt - fine.vPosition), 1.0f, 1e-5f);
	// 10 - 37 + 200 + 3 - 1 = 175 degrees to the right; 25 + 12 - 60 - 1
	// vertically, the 125 passing the limit and dropped.
	EXPECT_NEAR(fine.GetAngleY(), 175.0f * fDeg, 1e-4f);
	EXPECT_NEAR(fine.GetAngleX(), -24.0f * fDeg, 1e-4f);
}

TEST_F(FlyingCameraTest, LookIsTheLookAtView)
{
	// The offset to the look-at is (0.6, 0.5, -0.8), about 1.118 long: neither axis-aligned nor of
	// unit length.
	CFlyingCamera camera(glm::vec3(4, 1, 2), glm::vec3(4.6f, 1.5f, 1.2f), glm::vec3(0, 1, 0), 25.0f, 0.1f);
	const CFlyingCamera before = camera;
	glm::mat4 mView = camera.look();
	ExpectUnchanged(camera, before);
	float fDist = glm::length(camera.vLookAt - camera.vPosition);
	ExpectVec(glm::vec3(mView * glm::vec4(camera.vPosition, 1)), glm::vec3(0, 0, 0), "eye");
	// In view space the camera looks down -Z, so the look-at lands straight ahead at its full
	// distance, about (0, 0, -1.118).
	ExpectVec(glm::vec3(mView * glm::vec4(camera.vLookAt, 1)), glm::vec3(0, 0, -fDist), "look-at");
	// Bit for bit glm's own matrix, so look must hand over the three vectors as they are.
	EXPECT_EXACT_EQ(mView, glm::lookAt(camera.vPosition, camera.vLookAt, camera.vUpDir));
}

} // namespace
