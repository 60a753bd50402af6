#include "OpenGLApp.h"

const CAppOptions appOptions = {
	"01.) Creating OpenGL 3.3 Window - Tutorial by Darvenic (" AUTHOR_WEB_ADDRESS ")",
	SDL_GL_CONTEXT_PROFILE_COMPATIBILITY,
	false, // Escape does not quit
	false, // no relative mouse mode
	NULL, NULL, NULL
};

void InitScene(void* lpParam)
{
	glClearColor(0.0f, 0.5f, 1.0f, 1.0f);

	ReportOpenGLError("InitScene", true);
}

void RenderScene(void* lpParam)
{
	COpenGLControl* oglControl = (COpenGLControl*)lpParam;

	glClear(GL_COLOR_BUFFER_BIT);

	oglControl->SwapBuffersM();

	ReportOpenGLError("RenderScene", false);
}
