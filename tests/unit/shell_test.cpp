// The shell's logic that needs no window: frame timer, frame counting,
// projections and the size-change handling.
#include <algorithm>
#include <new>

#include <gtest/gtest.h>

#include "OpenGLApp.h"
#include "ExactFloats.h"

// The test program's own SDL_GetTicks takes the place of SDL's for the shell
// code linked into it, so the tests set the clock.
static Uint32 uiTestTicks = 0;
extern "C" Uint32 SDL_GetTicks(void)
{
	return uiTestTicks;
}

namespace {

SDL_Event SizeEvent(int width, int height)
{
	SDL_Event e;
	SDL_zero(e);
	e.type = SDL_WINDOWEVENT;
	e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
	e.window.data1 = width;
	e.window.data2 = height;
	return e;
}

TEST(FrameTimer, IntervalIsTheUnsignedDifferenceAlsoAcrossATickWrap)
{
	struct { Uint32 uiFrom, uiTo; float fSeconds; } cases[] = {
		{1000, 1016, 0.016f},
		{0xFFFFFFF0u, 0x00000010u, 0.032f}, // the counter wrapped between the frames
		{0xFFFFFFFFu, 0x00000000u, 0.001f},
		{5000, 5000, 0.0f},
	};
	for (auto& c : cases)
	{
		uiTestTicks = c.uiFrom;
		appMain.ResetTimer();
		EXPECT_EXACT_EQ(appMain.fFrameInterval, 0.0f);
		uiTestTicks = c.uiTo;
		appMain.UpdateTimer();
		EXPECT_FLOAT_EQ(appMain.fFrameInterval, c.fSeconds) << c.uiFrom << " -> " << c.uiTo;
		EXPECT_EQ(appMain.uiLastFrame, c.uiTo);
		EXPECT_FLOAT_EQ(appMain.sof(100.0f), 100.0f * c.fSeconds);
	}
}

TEST(FrameTimer, FocusGainResetsTheTimerSoTheNextFrameDoesNotJump)
{
	uiTestTicks = 1000;
	appMain.ResetTimer();
	uiTestTicks = 1016;
	appMain.UpdateTimer();
	uiTestTicks = 9000; // a long pause without focus
	SDL_Event e;
	SDL_zero(e);
	e.type = SDL_WINDOWEVENT;
	e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
	appMain.MsgHandlerMain(&e);
	EXPECT_TRUE(appMain.bAppActive);
	uiTestTicks = 9002;
	appMain.UpdateTimer();
	EXPECT_FLOAT_EQ(appMain.fFrameInterval, 0.002f);
	e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
	appMain.MsgHandlerMain(&e);
	EXPECT_FALSE(appMain.bAppActive);
}

class FrameCounting : public ::testing::Test
{
protected:
	COpenGLControl control; // no window: Render only counts
	void FrameAt(Uint32 ticks)
	{
		uiTestTicks = ticks;
		control.Render(&control);
	}
};

TEST_F(FrameCounting, LateStartCatchesUpOneWindowPerFrameOnTheThousandGrid)
{
	FrameAt(3500);
	EXPECT_EQ(control.GetFPS(), 0);
	EXPECT_EQ(control.uiLastFPSUpdate, 1000u);
	FrameAt(3516);
	EXPECT_EQ(control.GetFPS(), 1);
	EXPECT_EQ(control.uiLastFPSUpdate, 2000u);
	FrameAt(3532);
	EXPECT_EQ(control.GetFPS(), 1);
	EXPECT_EQ(control.uiLastFPSUpdate, 3000u);
	// From the fourth frame no window closes until the tick count passes 4000.
	Uint32 t = 3532;
	while (t + 16 <= 4000)
	{
		t += 16;
		FrameAt(t);
		EXPECT_EQ(control.uiLastFPSUpdate, 3000u) << t;
	}
	FrameAt(t + 16); // 4012
	EXPECT_EQ(control.uiLastFPSUpdate, 4000u);
	// Frames counted from the third (3532) through the one at 3996.
	EXPECT_EQ(control.GetFPS(), 1 + int((t - 3532) / 16));
}

TEST_F(FrameCounting, AFrameAtExactly1000msDoesNotCloseTheWindowAnd1001Does)
{
	FrameAt(1000);
	EXPECT_EQ(control.uiLastFPSUpdate, 0u);
	FrameAt(1001);
	EXPECT_EQ(control.uiLastFPSUpdate, 1000u);
	EXPECT_EQ(control.GetFPS(), 1);
	EXPECT_EQ(control.iFPSCount, 1);
}

TEST(Projections, StartUpSizeGivesThePerspectiveAndOrthographicEntries)
{
	COpenGLControl& c = appMain.oglControl;
	EXPECT_EXACT_EQ(c.mProjection, glm::mat4(1.0f));
	EXPECT_EXACT_EQ(c.mOrtho, glm::mat4(1.0f));
	SDL_Event e = SizeEvent(1024, 700);
	appMain.MsgHandlerMain(&e);

	glm::mat4 p = *c.GetProjectionMatrix();
	EXPECT_NEAR(p[0][0], 1.6503413f, 1e-6);
	EXPECT_NEAR(p[1][1], 2.4142134f, 1e-6);
	EXPECT_NEAR(p[2][2], -1.0002000f, 1e-6);
	EXPECT_NEAR(p[3][2], -0.2000200f, 1e-6);
	EXPECT_EXACT_EQ(p[2][3], -1.0f);
	EXPECT_EXACT_EQ(p[3][3], 0.0f);
	for (auto [iColumn, iRow] : {std::pair{0, 1}, {1, 0}, {2, 0}, {2, 1}, {3, 0}, {3, 1}})
		EXPECT_EXACT_EQ(p[iColumn][iRow], 0.0f) << "p[" << iColumn << "][" << iRow << "]";

	glm::mat4 o = *c.GetOrthoMatrix();
	EXPECT_EXACT_EQ(o[0][0], 0.001953125f);
	EXPECT_NEAR(o[1][1], 2.0f / 700.0f, 1e-9);
	EXPECT_EXACT_EQ(o[2][2], -1.0f);
	EXPECT_EXACT_EQ(o[3][0], -1.0f);
	EXPECT_EXACT_EQ(o[3][1], -1.0f);
	EXPECT_EXACT_EQ(o[3][3], 1.0f);
	// (x, y) in pixels from the bottom left maps to clip space, y up.
	glm::vec4 topRight = o * glm::vec4(1024, 700, 0, 1);
	EXPECT_FLOAT_EQ(topRight.x, 1.0f);
	EXPECT_FLOAT_EQ(topRight.y, 1.0f);

	// Without a window the viewport is not touched.
	EXPECT_EQ(c.GetViewportWidth(), 0);
	EXPECT_EQ(c.GetViewportHeight(), 0);
}

TEST(Projections, ASizeOfZeroKeepsThePreviousMatrices)
{
	SDL_Event e = SizeEvent(800, 600);
	appMain.MsgHandlerMain(&e);
	glm::mat4 p = appMain.oglControl.mProjection, o = appMain.oglControl.mOrtho;
	for (auto size : {std::pair<int, int>{0, 600}, {800, 0}, {0, 0}})
	{
		e = SizeEvent(size.first, size.second);
		appMain.MsgHandlerMain(&e);
		EXPECT_EQ(appMain.oglControl.mProjection, p) << size.first << "x" << size.second;
		EXPECT_EQ(appMain.oglControl.mOrtho, o) << size.first << "x" << size.second;
	}
	e = SizeEvent(400, 300); // a real size afterwards corrects them
	appMain.MsgHandlerMain(&e);
	EXPECT_NEAR(appMain.oglControl.mProjection[0][0], 2.4142134f / (4.0f / 3.0f), 1e-6);
}

TEST(Events, EscapePostsAQuitWhereTheLessonAsksForIt)
{
	ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
	SDL_Event e;
	while (SDL_PollEvent(&e)) {}
	SDL_zero(e);
	e.type = SDL_KEYDOWN;
	e.key.keysym.sym = SDLK_ESCAPE;
	appMain.MsgHandlerMain(&e); // the test scene lets Escape quit
	ASSERT_EQ(SDL_PollEvent(&e), 1);
	EXPECT_EQ(e.type, (Uint32)SDL_QUIT);
	EXPECT_EQ(SDL_PollEvent(&e), 0);
	SDL_Quit();
}

TEST(AppObject, StartsZeroedAlsoOverStorageThatHeldSomethingElse)
{
	// Default-initialised, as a local object is: nothing zeroes it first.
	void* pStorage = ::operator new(sizeof(COpenGLWinApp));
	std::fill_n((unsigned char*)pStorage, sizeof(COpenGLWinApp), 0xA5);
	asm volatile("" : : "r"(pStorage) : "memory");
	COpenGLWinApp* pApp = new (pStorage) COpenGLWinApp;
	EXPECT_EQ(pApp->hWindow, nullptr);
	EXPECT_FALSE(pApp->bAppActive);
	EXPECT_EQ(pApp->uiLastFrame, 0u);
	EXPECT_EXACT_EQ(pApp->fFrameInterval, 0.0f);
	const COpenGLControl& c = pApp->oglControl;
	EXPECT_EQ(c.hWindow, nullptr);
	EXPECT_EQ(c.glContext, nullptr);
	EXPECT_FALSE(c.bGlewInitialized);
	EXPECT_EQ(c.iFPS, 0);
	EXPECT_EQ(c.iFPSCount, 0);
	EXPECT_EQ(c.uiLastFPSUpdate, 0u);
	EXPECT_EQ(c.iViewportWidth, 0);
	EXPECT_EQ(c.iViewportHeight, 0);
	EXPECT_EXACT_EQ(c.mProjection, glm::mat4(1.0f));
	EXPECT_EXACT_EQ(c.mOrtho, glm::mat4(1.0f));
	EXPECT_EQ(c.fnInitScene, nullptr);
	EXPECT_EQ(c.fnRenderScene, nullptr);
	EXPECT_EQ(c.fnReleaseScene, nullptr);
	pApp->~COpenGLWinApp();
	::operator delete(pStorage);
}

} // namespace
