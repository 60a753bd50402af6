#pragma once

#include <string>

#include <GL/glew.h>

#include "Texture.h"
#include "VertexBufferObject.h"

// Six images on the inside of a cube of half size 50 around the origin,
// drawn around the viewer without writing depth, so that everything drawn
// afterwards covers the sky. Its vertices are lit vertices with normals
// pointing into the cube, so it is drawn with the scene's lit program.
class CSkybox
{
public:
	// The folder is joined to each name as it stands: end it with "/".
	void LoadSkybox(std::string a_sFolder, std::string a_sFront, std::string a_sBack, std::string a_sLeft,
		std::string a_sRight, std::string a_sTop, std::string a_sBottom);
	// Uses the caller's program, uniforms and matrices; the caller's
	// model-view matrix puts the cube's centre at the eye.
	void RenderSkybox();
	void ReleaseSkybox();

	GLuint uiVAOFaces = 0; // 0 until LoadSkybox and again after ReleaseSkybox
	CVertexBufferObject vboFaces;
	CTexture tFaceTextures[6]; // front, back, left, right, top, bottom
	std::string sFolder;
	std::string sFaceFiles[6];
};
