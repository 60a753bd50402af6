// The GL error report, against the real context.
#include <sstream>

#include "GLTestEnvironment.h"

namespace {

struct Captured
{
	std::string sOut, sErr;
};

// Points both streams at local string buffers for the length of one call. The old buffers go back
// before out and err are destroyed, or the streams would be left writing into dead buffers.
Captured Report(const char* function, bool successLine)
{
	std::ostringstream out, err;
	std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
	std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
	ReportOpenGLError(function, successLine);
	std::cout.rdbuf(oldOut);
	std::cerr.rdbuf(oldErr);
	// Number format flags belong to the stream, not to its buffer, so a hex setting would outlast
	// the swap and change numbers printed later.
	std::cerr << std::dec;
	return {out.str(), err.str()};
}

TEST(ReportOpenGLError, WritesOnePendingErrorInHexOnStandardError)
{
	glEnable(0xFFFF); // GL_INVALID_ENUM
	Captured c = Report("RenderScene", false);
	EXPECT_EQ(c.sErr, "RenderScene - OpenGL Error: 0x500\n");
	EXPECT_EQ(c.sOut, "");

	glBindVertexArray(0xFFFFFF); // GL_INVALID_OPERATION
	c = Report("InitScene", true);
	EXPECT_EQ(c.sErr, "InitScene - OpenGL Error: 0x502\n");
	EXPECT_EQ(c.sOut, "") << "no success line after an error";
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << "the report reads the error";
}

TEST(ReportOpenGLError, WithoutAnErrorWritesTheSuccessLineOnlyWhenAsked)
{
	Captured c = Report("InitScene", true);
	EXPECT_EQ(c.sOut, "Initialized scene with no errors\n");
	EXPECT_EQ(c.sErr, "");
	c = Report("RenderScene", false);
	EXPECT_EQ(c.sOut, "");
	EXPECT_EQ(c.sErr, "");
}

TEST(OpenGLControl, ContextIsReadyWithVSyncOnAndResizeSetsTheViewport)
{
	COpenGLControl& c = appMain.oglControl;
	EXPECT_TRUE(c.bGlewInitialized);
	EXPECT_NE(c.glContext, nullptr);
	// Vertical synchronisation was asked for at start-up; where the driver
	// takes an interval at all, it is on without any further call.
	int iInterval = SDL_GL_GetSwapInterval();
	// Doubles as a probe for support. It overwrites the interval, so the start-up value has to be
	// read first.
	bool bAccepts = c.SetVerticalSynchronization(0);
	std::cout << "swap interval after start-up " << iInterval << ", driver accepts intervals: " << bAccepts << "\n";
	if (bAccepts)
	{
		EXPECT_EQ(iInterval, 1);
	}
	// Turns synchronisation back on after the probe and expects the same answer as before.
	EXPECT_EQ(c.SetVerticalSynchronization(1), bAccepts);
	EXPECT_TRUE(c.InitGLEW()) << "a second InitGLEW returns at once";

	SDL_SetWindowSize(appMain.hWindow, 640, 480);
	c.ResizeOpenGLViewportFull();
	int w, h;
	// Asks for the size the window really got, since the window system need not grant 640 by 480.
	SDL_GetWindowSize(appMain.hWindow, &w, &h);
	GLint viewport[4];
	glGetIntegerv(GL_VIEWPORT, viewport);
	// The viewport comes as x, y, width, height, so the sizes are at 2 and 3.
	EXPECT_EQ(viewport[2], w);
	EXPECT_EQ(viewport[3], h);
	EXPECT_EQ(c.GetViewportWidth(), w);
	EXPECT_EQ(c.GetViewportHeight(), h);
}

} // namespace
