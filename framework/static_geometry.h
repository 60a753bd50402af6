#pragma once

#include <glm/glm.hpp>

#include "VertexBufferObject.h"

// The lit vertex: position (12 bytes), texture coordinate (8), normal (12),
// 32 bytes in all, at attribute locations 0, 1 and 2.

extern float twopi;

// A unit cube centred on the origin, six faces of two triangles each, in
// the face order front, back, left, right, top, bottom. Vertex i takes
// texture coordinate i % 6 and normal i / 6. Writable: some scenes scale
// the texture coordinates in place to repeat the ground's image.
extern glm::vec3 vCubeVertices[36];
extern glm::vec2 vCubeTexCoords[6];
extern glm::vec3 vCubeNormals[6];

// The ground: a square of side 200 at y = -10, as two triangles.
extern glm::vec3 vGround[6];

// Appends the triangles of a torus about the Z axis as lit vertices to the
// buffer's staging bytes and returns their number. The caller creates and
// binds the buffer before and uploads it after.
int GenerateTorus(CVertexBufferObject& vboDest, float fRadius, float fTubeRadius, int iSubDivAround, int iSubDivTube);
