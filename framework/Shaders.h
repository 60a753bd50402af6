#pragma once

#include <string>

#include <GL/glew.h>
#include <glm/glm.hpp>

// One GL shader object compiled from one GLSL text file. The destructor
// leaves the GL object alone: DeleteShader frees it.
class CShader
{
public:
	bool LoadShader(std::string sFile, int a_iType);
	void DeleteShader();

	bool IsLoaded();
	GLuint GetShaderID();

	CShader();

private:
	GLuint uiShaderID;
	int iShaderType;
	bool bLoaded;
};

// One GL program linked from loaded shaders. SetUniform applies to the
// current program: make this one current with UseProgram first.
class CShaderProgram
{
public:
	void CreateProgram();
	bool AddShaderToProgram(CShader* shShader);
	bool LinkProgram();

	void UseProgram();
	void DeleteProgram();

	GLuint GetProgramID();

	// Counted forms take a pointer to the first of iCount values.
	void SetUniform(std::string sName, float* fValues, int iCount);
	void SetUniform(std::string sName, const float fValue);
	void SetUniform(std::string sName, glm::vec2* vVectors, int iCount);
	void SetUniform(std::string sName, const glm::vec2 vVector);
	void SetUniform(std::string sName, glm::vec3* vVectors, int iCount);
	void SetUniform(std::string sName, const glm::vec3 vVector);
	void SetUniform(std::string sName, glm::vec4* vVectors, int iCount);
	void SetUniform(std::string sName, const glm::vec4 vVector);
	void SetUniform(std::string sName, glm::mat3* mMatrices, int iCount);
	void SetUniform(std::string sName, const glm::mat3 mMatrix);
	void SetUniform(std::string sName, glm::mat4* mMatrices, int iCount);
	void SetUniform(std::string sName, const glm::mat4 mMatrix);
	void SetUniform(std::string sName, int* iValues, int iCount);
	void SetUniform(std::string sName, const int iValue);

	CShaderProgram();

private:
	GLuint uiProgramID;
	bool bLinkOk;
};
