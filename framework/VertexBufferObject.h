#pragma once

#include <vector>

#include <GL/glew.h>

// One GL buffer filled through staging bytes in main memory: append the
// interleaved vertex data with AddData, then upload it all at once. The
// user describes the vertex attributes itself after the upload.
class CVertexBufferObject
{
public:
	CVertexBufferObject();

	void CreateVBO(int size);
	void BindVBO(int bufferType);
	void AddData(void* ptrData, unsigned int dataSize);
	void UploadDataToGPU(int usageHint);
	void ReleaseVBO();

	GLuint uiBufferID;
	int iReservedSize;
	int iBindTarget;
	std::vector<unsigned char> vData;
	bool bUploaded;
};
