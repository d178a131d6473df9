#pragma once
// The small vector type of the mesh geometry: single-precision components.
struct Vector3 {
  float x, y, z;
};

// first - second, component by component.
inline Vector3 Difference(const Vector3& first, const Vector3& second) {
  return {first.x - second.x, first.y - second.y, first.z - second.z};
}

// v += add, component by component.
inline void AddTo(Vector3& v, const Vector3& add) {
  v.x += add.x;
  v.y += add.y;
  v.z += add.z;
}

// Every component times the single-precision value of 1 / t.
inline Vector3 DividedBy(const Vector3& v, float t) {
  const float r = 1.0f / t;
  return {v.x * r, v.y * r, v.z * r};
}

// out = first x second, formed in a temporary so out may be an input. Each
// component is formed in double and rounded once when it is stored.
inline void Cross(Vector3* out, const Vector3* a, const Vector3* b) {
  const Vector3 t = {
      static_cast<float>(double{a->y} * b->z - double{a->z} * b->y),
      static_cast<float>(double{a->z} * b->x - double{a->x} * b->z),
      static_cast<float>(double{a->x} * b->y - double{a->y} * b->x)};
  *out = t;
}

// Scales in to unit length into out (they may be the same vector). A vector
// within 1e-5 of unit squared length is taken as it is; one whose squared
// length is at most 1e-10 (or not a number) gives (0, 0, 0).
Vector3* NormalizeVector(Vector3* out, const Vector3* in);
