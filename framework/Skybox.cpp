#include "Skybox.h"

#include <glm/glm.hpp>

namespace {

// Face k is the triangle strip of vertices 4k to 4k + 3, in the order
// front (z = 50), back (z = -50), left (x = -50), right (x = 50),
// top (y = 50), bottom (y = -50). Seen from inside, each side image is
// upright and unmirrored and both triangles run counter-clockwise.
const glm::vec3 vFaceVertices[24] = {
	glm::vec3(50.0f, 50.0f, 50.0f), glm::vec3(50.0f, -50.0f, 50.0f), glm::vec3(-50.0f, 50.0f, 50.0f), glm::vec3(-50.0f, -50.0f, 50.0f),
	glm::vec3(-50.0f, 50.0f, -50.0f), glm::vec3(-50.0f, -50.0f, -50.0f), glm::vec3(50.0f, 50.0f, -50.0f), glm::vec3(50.0f, -50.0f, -50.0f),
	glm::vec3(-50.0f, 50.0f, 50.0f), glm::vec3(-50.0f, -50.0f, 50.0f), glm::vec3(-50.0f, 50.0f, -50.0f), glm::vec3(-50.0f, -50.0f, -50.0f),
	glm::vec3(50.0f, 50.0f, -50.0f), glm::vec3(50.0f, -50.0f, -50.0f), glm::vec3(50.0f, 50.0f, 50.0f), glm::vec3(50.0f, -50.0f, 50.0f),
	glm::vec3(-50.0f, 50.0f, -50.0f), glm::vec3(50.0f, 50.0f, -50.0f), glm::vec3(-50.0f, 50.0f, 50.0f), glm::vec3(50.0f, 50.0f, 50.0f),
	glm::vec3(50.0f, -50.0f, -50.0f), glm::vec3(-50.0f, -50.0f, -50.0f), glm::vec3(50.0f, -50.0f, 50.0f), glm::vec3(-50.0f, -50.0f, 50.0f)
};

const glm::vec2 vFaceTexCoords[4] = {
	glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 1.0f), glm::vec2(1.0f, 0.0f)
};

// Into the cube: the sky is lit from the inside.
const glm::vec3 vFaceNormals[6] = {
	glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(1.0f, 0.0f, 0.0f),
	glm::vec3(-1.0f, 0.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f)
};

}

void CSkybox::LoadSkybox(std::string a_sFolder, std::string a_sFront, std::string a_sBack, std::string a_sLeft,
	std::string a_sRight, std::string a_sTop, std::string a_sBottom)
{
	std::string sFiles[6] = {a_sFront, a_sBack, a_sLeft, a_sRight, a_sTop, a_sBottom};

	// No mipmaps: the faces are seen at about one texel per pixel.
	for (int i = 0; i < 6; i++)
		tFaceTextures[i].LoadTexture2D(a_sFolder + sFiles[i], false);

	sFolder = a_sFolder;
	for (int i = 0; i < 6; i++)
		sFaceFiles[i] = sFiles[i];

	// Clamped, so that no seam shows the opposite edge of an image.
	for (int i = 0; i < 6; i++)
	{
		tFaceTextures[i].SetFiltering(MagBilinear, MinBilinear);
		tFaceTextures[i].SetSamplerParameter(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
		tFaceTextures[i].SetSamplerParameter(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	}

	glGenVertexArrays(1, &uiVAOFaces);
	glBindVertexArray(uiVAOFaces);

	vboFaces.CreateVBO(0);
	vboFaces.BindVBO(GL_ARRAY_BUFFER);

	for (int i = 0; i < 24; i++)
	{
		glm::vec3 vPosition = vFaceVertices[i];
		glm::vec2 vTexCoord = vFaceTexCoords[i % 4];
		glm::vec3 vNormal = vFaceNormals[i / 4];
		vboFaces.AddData(&vPosition, sizeof(glm::vec3));
		vboFaces.AddData(&vTexCoord, sizeof(glm::vec2));
		vboFaces.AddData(&vNormal, sizeof(glm::vec3));
	}

	vboFaces.UploadDataToGPU(GL_STATIC_DRAW);

	// The lit vertex: position at byte 0, texture coordinate at 12, normal
	// at 20, 32 bytes in all.
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, (void*)0);
	glEnableVertexAttribArray(1);
	glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, (void*)12);
	glEnableVertexAttribArray(2);
	glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 32, (void*)20);
}

void CSkybox::RenderSkybox()
{
	// The sky writes no depth, so whatever is drawn after it covers it,
	// also beyond the cube's faces. Depth testing stays as the caller set it.
	glDepthMask(GL_FALSE);
	glBindVertexArray(uiVAOFaces);
	for (int i = 0; i < 6; i++)
	{
		tFaceTextures[i].BindTexture(0);
		glDrawArrays(GL_TRIANGLE_STRIP, i * 4, 4);
	}
	glDepthMask(GL_TRUE);
}

void CSkybox::ReleaseSkybox()
{
	for (int i = 0; i < 6; i++)
		tFaceTextures[i].ReleaseTexture();
	glDeleteVertexArrays(1, &uiVAOFaces);
	uiVAOFaces = 0;
	vboFaces.ReleaseVBO();
}
