#include "GLTestEnvironment.h"

#include <cstdlib>
#include <vector>

#include <unistd.h>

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

std::string MakeTempDir(const std::string& sPrefix)
{
	const char* sTmp = getenv("TMPDIR");
	std::string sTemplate = std::string(sTmp && *sTmp ? sTmp : "/tmp") + "/" + sPrefix + "XXXXXX";
	std::vector<char> name(sTemplate.begin(), sTemplate.end());
	name.push_back('\0');
	return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}
