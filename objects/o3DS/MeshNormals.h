#pragma once
struct MeshFace;
struct MeshVertex;

// Fills every face normal, vertex normal and corner normal. A face that is
// not valid (an index past the vertex list when it was read) gets zero
// normals and adds to no vertex.
void ComputeNormals(MeshVertex* vertices, int vertexCount, MeshFace* faces, int faceCount);
