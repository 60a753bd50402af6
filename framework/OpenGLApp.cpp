/*
 * Runs the program from window creation through the event loop to shutdown. AppBody empties the
 * event queue through MsgHandlerMain, then times and renders one frame if the window has focus.
 * Focus events switch bAppActive, which gates both rendering and mouse motion. The interval
 * measured before each frame is what sof uses to turn per-second rates into per-frame steps.
 */
#include "OpenGLApp.h"

#include <iostream>

COpenGLWinApp appMain;

void ReportOpenGLError(const char* function, bool successLine)
{
	GLenum uiError = glGetError();
	if (uiError != GL_NO_ERROR)
		std::cerr << function << " - OpenGL Error: 0x" << std::hex << unsigned(uiError) << '\n';
	else if (successLine)
		std::cout << "Initialized scene with no errors" << std::endl;
}

void COpenGLWinApp::ResetTimer()
{
	uiLastFrame = SDL_GetTicks();
	fFrameInterval = 0.0f;
}

void COpenGLWinApp::UpdateTimer()
{
	Uint32 uiNow = SDL_GetTicks();
	// Unsigned difference: a wrap of the tick counter still gives the true
	// small interval.
	Uint32 uiElapsed = uiNow - uiLastFrame;
	fFrameInterval = float(double(uiElapsed) / 1000.0);
	uiLastFrame = uiNow;
}

float COpenGLWinApp::sof(float value)
{
	// At 25 units per second, a frame interval of 0.016 s gives a step of 0.4.
	return value * fFrameInterval;
}

bool COpenGLWinApp::CreateAppWindow(std::string title)
{
	// The context attributes must be set before the window is created, since SDL applies them at
	// that point.
	if (!oglControl.InitSDL2(3, 3))
	{
		std::cerr << "Error creating OpenGL Context\n";
		return false;
	}

	hWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
		1024, 700, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);

	return oglControl.InitOpenGL(hWindow, InitScene, RenderScene, appOptions.fnReleaseScene, &oglControl);
}

void COpenGLWinApp::Shutdown()
{
	oglControl.ReleaseOpenGLControl(&oglControl);
}

void COpenGLWinApp::MsgHandlerMain(SDL_Event* event)
{
	switch (event->type)
	{
	case SDL_KEYDOWN:
		if (event->key.keysym.sym == SDLK_ESCAPE)
		{
			if (appOptions.bEscapeQuits)
			{
				// Quitting goes through the queue, so Escape leaves AppBody by the same path as
				// closing the window.
				SDL_Event quitEvent;
				SDL_zero(quitEvent);
				quitEvent.type = SDL_QUIT;
				SDL_PushEvent(&quitEvent);
			}
		}
		else if (appOptions.fnKeyboard != NULL)
			appOptions.fnKeyboard(event);
		break;

	case SDL_MOUSEMOTION:
		if (bAppActive && appOptions.fnMouseMotion != NULL)
			appOptions.fnMouseMotion(event);
		break;

	case SDL_WINDOWEVENT:
		switch (event->window.event)
		{
		case SDL_WINDOWEVENT_SIZE_CHANGED:
		{
			oglControl.ResizeOpenGLViewportFull();
			int iWidth = event->window.data1, iHeight = event->window.data2;
			// A minimised window reports a size of 0: there is no aspect
			// ratio then, so the previous projections stay.
			if (iWidth > 0 && iHeight > 0)
			{
				oglControl.SetProjection3D(0.7853982f, float(iWidth) / float(iHeight), 0.1f, 1000.0f);
				oglControl.SetOrtho2D(iWidth, iHeight);
			}
			break;
		}
		case SDL_WINDOWEVENT_EXPOSED:
			// Without focus no frames are rendered, so an uncovered window is only presented
			// again.
			if (!bAppActive)
				oglControl.SwapBuffersM();
			break;
		case SDL_WINDOWEVENT_FOCUS_GAINED:
			bAppActive = true;
			// Restarting the clock keeps the time spent without focus out of the next frame's
			// interval.
			ResetTimer();
			if (appOptions.bRelativeMouse)
				SDL_SetRelativeMouseMode(SDL_TRUE);
			break;
		case SDL_WINDOWEVENT_FOCUS_LOST:
			bAppActive = false;
			if (appOptions.bRelativeMouse)
				SDL_SetRelativeMouseMode(SDL_FALSE);
			break;
		}
		break;
	}
}

void COpenGLWinApp::AppBody()
{
	// A made-up size event sets the viewport and both projections before the first frame, even if
	// the system sends none.
	SDL_Event sizeEvent;
	SDL_zero(sizeEvent);
	sizeEvent.type = SDL_WINDOWEVENT;
	sizeEvent.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
	sizeEvent.window.data1 = 1024;
	sizeEvent.window.data2 = 700;
	SDL_PushEvent(&sizeEvent);

	for (;;)
	{
		bool bQuit = false;
		SDL_Event event;
		while (SDL_PollEvent(&event))
		{
			// Quitting is only noted here: the remaining events are still handled, and a focused
			// window gets one last frame.
			if (event.type == SDL_QUIT)
				bQuit = true;
			else
				MsgHandlerMain(&event);
		}

		if (bAppActive)
		{
			UpdateTimer();
			oglControl.Render(&oglControl);
		}
		else
			SDL_Delay(200);

		if (bQuit)
			return;
	}
}

int main()
{
	std::cout << "Starting Application" << std::endl;

	if (!appMain.CreateAppWindow(appOptions.sTitle))
		return 1;

	appMain.AppBody();
	appMain.Shutdown();

	return 0;
}
