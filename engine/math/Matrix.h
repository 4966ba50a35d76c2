// A 4x4 single-precision matrix, row-major, for row vectors: row 3 holds the translation.
// Rotations take their sines and cosines from the effect tables' 4096-step float sine.
#pragma once

#include "engine/math/Vector.h"

class CMatrix {
public:
    struct IdentityTag {};
    static constexpr IdentityTag kIdentity{};

    // Elements unset.
    CMatrix() {}
    explicit CMatrix(IdentityTag) { Identity(); }
    CMatrix(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
            float m21, float m22, float m23, float m30, float m31, float m32, float m33);
    virtual ~CMatrix() = default;
    CMatrix(const CMatrix&) = default;
    CMatrix& operator=(const CMatrix&) = default;

    void Identity();
    // out = a x b; out may be a or b.
    static CMatrix* Multiply(CMatrix* out, const CMatrix& a, const CMatrix& b);
    CMatrix& operator*=(const CMatrix& b);

    // this = this x T, T the identity with row 3 = (x, y, z, 1).
    void Translate(float x, float y, float z);
    void TranslateV(const CVector& v) { Translate(v.x, v.y, v.z); }
    // this = this x Rz(az) x Rx(ax) x Ry(ay), angles in radians.
    void RotateZXY(float ax, float ay, float az);
    void RotateZXYV(const CVector& v) { RotateZXY(v.x, v.y, v.z); }
    // this = this x Ry(ay) x Rx(ax) x Rz(az).
    void RotateYXZ(float ax, float ay, float az);
    void RotateYXZV(const CVector& v) { RotateYXZ(v.x, v.y, v.z); }

    // The float sine table's index of an angle in radians (4096 steps per turn, wrapped).
    static int AngleIndex(float radians);

    float m[4][4];
};
