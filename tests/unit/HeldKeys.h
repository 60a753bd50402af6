#pragma once

#include <initializer_list>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

// Holds keys in SDL's own keyboard state, the array that
// SDL_GetKeyboardState hands to the cameras. No display is needed: SDL
// runs on its dummy video driver, which delivers no input of its own, so
// the state holds exactly the keys a test presses.
class HeldKeysTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
		ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
		SDL_ResetKeyboard();
	}

	void TearDown() override
	{
		SDL_ResetKeyboard();
		SDL_Quit();
	}

	// SDL_ResetKeyboard releases everything; then the given keys are down.
	static void Hold(std::initializer_list<SDL_Scancode> keys)
	{
		SDL_ResetKeyboard();
		// SDL keeps the state in a writable array of its own and returns it
		// read-only; writing it is what its input drivers do on a key press.
		Uint8* state = const_cast<Uint8*>(SDL_GetKeyboardState(NULL));
		for (SDL_Scancode key : keys)
			state[key] = SDL_PRESSED;
	}
};
