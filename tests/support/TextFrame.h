#pragma once

#include "FreeTypeFont.h"

// The lessons' text program (ortho2D.vert and font2D.frag), linked at the
// first call and kept for the whole test program.
CShaderProgram& TextProgram();

// Clears the window's back buffer to blue and readies the text program for
// green text in window pixels, drawn by ft.
void PrepareTextFrame(CFreeTypeFont& ft);
