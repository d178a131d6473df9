#pragma once
// Inverts the 4 x 4 row-major matrix m into dest by Gauss-Jordan
// elimination with partial pivoting, every value stored in single
// precision. A singular m (an exact zero pivot) gives false and leaves dest
// as it was.
bool InvertMatrix(const float m[4][4], float dest[4][4]);
