/*
 * Multiplies 4x4 matrices and appends translations and rotations to them. Translation sits in row
 * 3, so points are row vectors and a factor on the right acts after what the matrix already holds.
 * The rotations take sine and cosine from the shared float sine table, so angles are truncated to
 * 4096 steps a turn.
 */
#include "engine/math/Matrix.h"

#include <cmath>
#include <cstdint>

#include "engine/math/EffectTable.h"

namespace {

// 4096 / 6.283184: the table's own turn, not 2 pi, so that index 1024 is its quarter turn.
constexpr double kStepsPerRadian = 651.898782528094;

struct SinCos {
    float s, c;
};

SinCos Lookup(float radians) {
    const int i = CMatrix::AngleIndex(radians);
    const float* table = g_effectTable.GetFloatSine();
    // The cosine is the sine a quarter turn on. The index is at most 4095, so the furthest read is
    // 5119, the table's last entry.
    if (table) return {table[i], table[i + 1024]};
    // Before the tables are built (tools): the same entries, computed.
    return {CEffectTable::FloatSineEntry(i), CEffectTable::FloatSineEntry(i + 1024)};
}

CMatrix RotationX(SinCos a) {
    return CMatrix(1, 0, 0, 0, 0, a.c, a.s, 0, 0, -a.s, a.c, 0, 0, 0, 0, 1);
}
CMatrix RotationY(SinCos a) {
    return CMatrix(a.c, 0, -a.s, 0, 0, 1, 0, 0, a.s, 0, a.c, 0, 0, 0, 0, 1);
}
CMatrix RotationZ(SinCos a) {
    return CMatrix(a.c, a.s, 0, 0, -a.s, a.c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

}  // namespace

CMatrix::CMatrix(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
                 float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}} {}

void CMatrix::Identity() {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0f : 0.0f;
}

CMatrix* CMatrix::Multiply(CMatrix* out, const CMatrix& a, const CMatrix& b) {
    // The product is built apart from out, so out may also be a or b, as operator*= and the
    // rotations need.
    CMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    *out = r;
    return out;
}

CMatrix& CMatrix::operator*=(const CMatrix& b) {
    Multiply(this, *this, b);
    return *this;
}

void CMatrix::Translate(float x, float y, float z) {
    CMatrix t(kIdentity);
    t.m[3][0] = x;
    t.m[3][1] = y;
    t.m[3][2] = z;
    *this *= t;
}

int CMatrix::AngleIndex(float radians) {
    // Wraps through 32 bits as the mask expects; angles beyond that range are not meaningful.
    const double steps = static_cast<double>(radians) * kStepsPerRadian;
    // Converting NaN, infinity or a value too large for int64_t is undefined, so those angles use
    // index 0.
    const int64_t i = std::isfinite(steps) && std::fabs(steps) < 9.0e18 ? static_cast<int64_t>(steps) : 0;
    // The mask also wraps negative angles: minus a quarter turn is -1024, which becomes 3072.
    return static_cast<int>(i & 4095);
}

// Turns about Z first, then X, then Y, all after the existing transform.
void CMatrix::RotateZXY(float ax, float ay, float az) {
    CMatrix r;
    Multiply(&r, RotationZ(Lookup(az)), RotationX(Lookup(ax)));
    Multiply(&r, r, RotationY(Lookup(ay)));
    *this *= r;
}

// Turns about Y first, then X, then Z.
void CMatrix::RotateYXZ(float ax, float ay, float az) {
    CMatrix r;
    Multiply(&r, RotationY(Lookup(ay)), RotationX(Lookup(ax)));
    Multiply(&r, r, RotationZ(Lookup(az)));
    *this *= r;
}
