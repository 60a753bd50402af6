/*
 * Opens the application's window before the tests run and shuts it down afterwards only if a
 * window handle exists, and gives tests a way to read back single pixels.
 */
#include "GLTestEnvironment.h"

#include <cstdlib>

void GLTestEnvironment::SetUp()
{
	const char* sDisplay = getenv("DISPLAY");
	ASSERT_TRUE(appMain.CreateAppWindow(appOptions.sTitle))
		<< "no OpenGL 3.3 context on DISPLAY " << (sDisplay ? sDisplay : "(unset)");
	// Drop whatever the window's creation left pending.
	while (glGetError() != GL_NO_ERROR) {}
}

void GLTestEnvironment::TearDown()
{
	if (appMain.oglControl.hWindow != NULL)
		appMain.Shutdown();
}

void ReadPixelRGBA(int x, int y, unsigned char rgba[4])
{
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}
