#pragma once

#include <string>

#include <SDL2/SDL.h>

#include "OpenGLControl.h"

// The author's web address, which ends every window title and which some
// lessons draw on screen. A literal, so that it can be joined into the
// titles of the constant settings records at compile time.
#define AUTHOR_WEB_ADDRESS "www.darvenic.example"

// Everything in which the shells of the lesson programs differ. Each
// lesson's scene module defines one constant record named appOptions.
struct CAppOptions
{
	std::string sTitle;
	int iProfileMask;
	bool bEscapeQuits;
	bool bRelativeMouse;
	void (*fnKeyboard)(SDL_Event*);
	void (*fnMouseMotion)(SDL_Event*);
	void (*fnReleaseScene)(void*);
};

extern const CAppOptions appOptions;

// The scene callbacks every lesson's scene module supplies; each receives
// the address of appMain.oglControl.
void InitScene(void* lpParam);
void RenderScene(void* lpParam);

// Writes a pending GL error (at most one) to standard error under the
// calling function's name; without one, optionally the success line.
void ReportOpenGLError(const char* function, bool successLine);

class COpenGLWinApp
{
public:
	void ResetTimer();
	void UpdateTimer();
	float sof(float value);

	bool CreateAppWindow(std::string title);
	void Shutdown();

	void MsgHandlerMain(SDL_Event* event);
	void AppBody();

	// Zero wherever the object lives, not only in static storage.
	SDL_Window* hWindow = NULL;
	COpenGLControl oglControl;
	bool bAppActive = false;
	Uint32 uiLastFrame = 0;
	float fFrameInterval = 0.0f;
};

extern COpenGLWinApp appMain;
