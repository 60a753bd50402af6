#include "VertexBufferObject.h"

// Every name and size starts at 0 wherever the object lives, so that a
// release before CreateVBO deletes nothing of anyone else's.
CVertexBufferObject::CVertexBufferObject()
	: uiBufferID(0), iReservedSize(0), iBindTarget(0), bUploaded(false)
{
}

void CVertexBufferObject::CreateVBO(int size)
{
	glGenBuffers(1, &uiBufferID);
	vData.reserve(size);
	iReservedSize = size;
}

void CVertexBufferObject::BindVBO(int bufferType)
{
	iBindTarget = bufferType;
	glBindBuffer(iBindTarget, uiBufferID);
}

void CVertexBufferObject::AddData(void* ptrData, unsigned int dataSize)
{
	unsigned char* bytes = (unsigned char*)ptrData;
	vData.insert(vData.end(), bytes, bytes + dataSize);
}

// Uploads to whatever is bound to the recorded target: bind nothing else
// there between BindVBO and this call.
void CVertexBufferObject::UploadDataToGPU(int usageHint)
{
	glBufferData(iBindTarget, vData.size(), vData.data(), usageHint);
	bUploaded = true;
	vData.clear(); // keeps the allocation for a further batch
}

// The name goes back to 0: GL may already have handed it to someone else.
void CVertexBufferObject::ReleaseVBO()
{
	glDeleteBuffers(1, &uiBufferID);
	uiBufferID = 0;
	bUploaded = false;
	vData.clear();
}
