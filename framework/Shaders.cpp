#include "Shaders.h"

#include <cstdio>
#include <iostream>
#include <vector>

CShader::CShader()
	: uiShaderID(0), iShaderType(0), bLoaded(false)
{
}

bool CShader::LoadShader(std::string sFile, int a_iType)
{
	FILE* fp = fopen(sFile.c_str(), "rt");
	if (!fp)
	{
		std::cerr << "Could not load file " << sFile << '\n';
		return false;
	}

	// fgets stops after a newline or after 254 characters, so a longer line
	// arrives as several pieces; GL joins the pieces end to end again.
	std::vector<std::string> sLines;
	char sLine[255];
	while (fgets(sLine, 255, fp))
		sLines.push_back(sLine);
	fclose(fp);

	const char** sProgram = new const char*[sLines.size()];
	for (size_t i = 0; i < sLines.size(); i++)
		sProgram[i] = sLines[i].c_str();

	uiShaderID = glCreateShader(a_iType);
	glShaderSource(uiShaderID, (GLsizei)sLines.size(), sProgram, NULL);
	glCompileShader(uiShaderID);

	delete[] sProgram;

	// Stays false if the query itself fails (no shader object was made).
	GLint iCompilationStatus = GL_FALSE;
	glGetShaderiv(uiShaderID, GL_COMPILE_STATUS, &iCompilationStatus);

	if (iCompilationStatus == GL_FALSE)
	{
		char sInfoLog[4096];
		sInfoLog[0] = '\0'; // in case the driver writes no log at all
		glGetShaderInfoLog(uiShaderID, 4096, NULL, sInfoLog);
		std::cerr << "Could not compile shader from file " << sFile << '\n'
			<< "OpenGL Shader Info Log:\n" << sInfoLog << '\n';
		return false;
	}

	iShaderType = a_iType;
	bLoaded = true;

	return true;
}

void CShader::DeleteShader()
{
	if (!bLoaded)
		return;
	bLoaded = false;
	glDeleteShader(uiShaderID);
}

bool CShader::IsLoaded()
{
	return bLoaded;
}

GLuint CShader::GetShaderID()
{
	return uiShaderID;
}

// Without CreateProgram the name stays 0, so a link fails instead of
// relinking whatever program the storage happened to name.
CShaderProgram::CShaderProgram()
	: uiProgramID(0), bLinkOk(false)
{
}

void CShaderProgram::CreateProgram()
{
	uiProgramID = glCreateProgram();
}

bool CShaderProgram::AddShaderToProgram(CShader* shShader)
{
	if (!shShader->IsLoaded())
		return false;

	glAttachShader(uiProgramID, shShader->GetShaderID());

	return true;
}

bool CShaderProgram::LinkProgram()
{
	glLinkProgram(uiProgramID);
	GLint iLinkStatus = GL_FALSE;
	glGetProgramiv(uiProgramID, GL_LINK_STATUS, &iLinkStatus);
	bLinkOk = iLinkStatus == GL_TRUE;
	return bLinkOk;
}

// A program that did not link must not replace the current one.
void CShaderProgram::UseProgram()
{
	if (bLinkOk)
		glUseProgram(uiProgramID);
}

void CShaderProgram::DeleteProgram()
{
	if (!bLinkOk)
		return;
	bLinkOk = false;
	glDeleteProgram(uiProgramID);
}

GLuint CShaderProgram::GetProgramID()
{
	return uiProgramID;
}

// Every SetUniform looks its location up anew; an unknown name gives -1,
// which GL ignores without an error.

void CShaderProgram::SetUniform(std::string sName, float* fValues, int iCount)
{
	int iLoc = glGetUniformLocation(uiProgramID, sName.c_str());
	glUniform1fv(iLoc, iCount, fValues);
}

void CShaderProgram::SetUniform(std::string sName, const float fValue)
{
	int iLoc = glGetUniformLocation(uiProgramID, sName.c_str());
	glUniform1fv(iLoc, 1, &fValue);
}

void CShaderProgram::SetUniform(std::string sName, glm::vec2* vVectors, int iCount)
{
	int iLoc = glGetUniformLocation(uiProgramID, sName.c_str());
	glUniform2fv(iLoc, iCount, (GLfloat*)vVectors);
}

void CShaderProgram::SetUniform(std::string sName, const glm::vec2 vVector)
{
	int iLoc = glGetUniformLocation(uiProgramID, sName.c_str());
	glUniform2fv(iLoc, 1, (const GLfloat*)&vVector);
}

void CShaderProgram::SetUniform(std::string sName, glm::vec3* vVectors, int iCount)
{
	int iLoc = glGetUniformLocation(uiProgramID, sName.c_str());
	glUniform3fv(iLoc, iCount, (GLfloat*)vVectors);
}

void CShaderProgram::SetUniform(std::string sName, const glm::vec3 vVector)
{
	int iLoc = glGetUniformLocation(uiProgramID, sName.c_str());
	glUniform3fv(iLoc, 1, (const GLfloat*)&vVector);
}

void CShaderProgram::SetUniform(std::string sName, glm::vec4* vVectors, int iCount)
{
	int iLoc = glGetUniformLocation(uiProgramID, sName.c_str());
	glUniform4fv(iLoc, iCount, (GLfloat*)vVectors);
}

void CShaderProgram::SetUniform(std::string sName, const glm::vec4 vVector)
{
	int iLoc = glGetUniformLocation(uiProgramID, sName.c_str());
	glUniform4fv(iLoc, 1, (const GLfloat*)&vVector);
}

// Matrices go to GL column by column, as glm stores them.

void CShaderProgram::SetUniform(std::string sName, glm::mat3* mMatrices, int iCount)
{
	int iLoc = glGetUniformLocation(uiProgramID, sName.c_str());
	glUniformMatrix3fv(iLoc, iCount, GL_FALSE, (GLfloat*)mMatrices);
}

void CShaderProgram::SetUniform(std::string sName, const glm::mat3 mMatrix)
{
	int iLoc = glGetUniformLocation(uiProgramID, sName.c_str());
	glUniformMatrix3fv(iLoc, 1, GL_FALSE, (const GLfloat*)&mMatrix);
}

void CShaderProgram::SetUniform(std::string sName, glm::mat4* mMatrices, int iCount)
{
	int iLoc = glGetUniformLocation(uiProgramID, sName.c_str());
	glUniformMatrix4fv(iLoc, iCount, GL_FALSE, (GLfloat*)mMatrices);
}

void CShaderProgram::SetUniform(std::string sName, const glm::mat4 mMatrix)
{
	int iLoc = glGetUniformLocation(uiProgramID, sName.c_str());
	glUniformMatrix4fv(iLoc, 1, GL_FALSE, (const GLfloat*)&mMatrix);
}

void CShaderProgram::SetUniform(std::string sName, int* iValues, int iCount)
{
	int iLoc = glGetUniformLocation(uiProgramID, sName.c_str());
	glUniform1iv(iLoc, iCount, iValues);
}

void CShaderProgram::SetUniform(std::string sName, const int iValue)
{
	int iLoc = glGetUniformLocation(uiProgramID, sName.c_str());
	glUniform1i(iLoc, iValue);
}
