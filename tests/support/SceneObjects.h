#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Shaders.h"
#include "Texture.h"
#include "VertexBufferObject.h"

// Loads the two shader files into shShaders and links them into sp, as a
// scene does; each step that fails fails the test.
void LinkShaderPair(const std::string& sVertexFile, const std::string& sFragmentFile,
	CShader shShaders[2], CShaderProgram& sp);

// Whether name is a GL object of the kind: "texture", "sampler", "buffer",
// "vertex array", "shader" or "program".
bool GLObjectExists(const std::string& sKind, GLuint uiName);

// One GL object of a scene: its kind, its name, and a bit of its state
// read when it was made, to tell a changed object from an intact one.
struct SceneObject
{
	const char* sKind;
	GLuint uiName;
	GLint iState;
};

// GL objects of every kind that the framework makes, standing for a
// scene's own while the objects under test come and go: textures with
// their samplers, buffers and vertex arrays, two shaders and a program.
class CSceneObjects
{
public:
	void Create(int iCount);
	void Release();
	// Every object exists and is as it was made; otherwise names each one
	// lost or changed, with the count.
	::testing::AssertionResult Intact() const;

	std::vector<SceneObject> vObjects;

private:
	std::vector<CTexture> tTextures;
	std::vector<CVertexBufferObject> vboBuffers;
	std::vector<GLuint> uiVAOs;
	CShader shShaders[2];
	CShaderProgram spProgram;
};
