#pragma once
// The small vector type of the mesh geometry: single-precision components.
struct Vector3 {
  float x, y, z;
};

// first - second, component by component.
Vector3 Difference(const Vector3& first, const Vector3& second);
// v += add, component by component.
void AddTo(Vector3& v, const Vector3& add);
// Every component times the single-precision value of 1 / t.
Vector3 DividedBy(const Vector3& v, float t);

// out = first x second, formed in a temporary so out may be an input.
void Cross(Vector3* out, const Vector3* first, const Vector3* second);

// Scales in to unit length into out (they may be the same vector). A vector
// within 1e-5 of unit squared length is taken as it is; one whose squared
// length is at most 1e-10 (or not a number) gives (0, 0, 0).
Vector3* NormalizeVector(Vector3* out, const Vector3* in);
