/*
 * Transforms points as row vectors whose fourth component is 1, which is why row 3 is added
 * unscaled as the translation.
 */
#include "engine/math/Vector.h"

#include "engine/math/Matrix.h"

void CVector::Transform(CVector* out, const CVector& v, const CMatrix& m) {
    const float px = v.x, py = v.y, pz = v.z;  // out may be v
    out->x = px * m.m[0][0] + py * m.m[1][0] + pz * m.m[2][0] + m.m[3][0];
    out->y = px * m.m[0][1] + py * m.m[1][1] + pz * m.m[2][1] + m.m[3][1];
    out->z = px * m.m[0][2] + py * m.m[1][2] + pz * m.m[2][2] + m.m[3][2];
}
