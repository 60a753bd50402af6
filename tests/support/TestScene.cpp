// The scene of the test programs: the shell is linked into them without its
// main, so that tests can open the real window and context through
// appMain.CreateAppWindow and use appMain's timer.
#include "OpenGLApp.h"

const CAppOptions appOptions = {
	"Framework tests (" AUTHOR_WEB_ADDRESS ")",
	SDL_GL_CONTEXT_PROFILE_CORE,
	true, false, NULL, NULL, NULL
};

void InitScene(void*) {}
void RenderScene(void*) {}
