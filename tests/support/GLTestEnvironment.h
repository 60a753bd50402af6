#pragma once

#include <gtest/gtest.h>

#include "OpenGLApp.h"

// Opens the real 1024 by 700 window with its OpenGL 3.3 core context once
// for a whole test program, through the shell. Without a display this fails
// the program's tests; it never skips them.
class GLTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override;
	void TearDown() override;
};

// Reads the RGBA pixel at (x, y), counted from the bottom left, of the
// currently bound read framebuffer.
void ReadPixelRGBA(int x, int y, unsigned char rgba[4]);
