/*
 * Checks the matrix and vector helpers: angle indices into the float sine table, rotation orders,
 * translation and simple vector operations. Transformed points are compared with entries of
 * CEffectTable, since rotations take their sines from there, and combined rotations with products
 * of single ones.
 */
#include "engine/math/Matrix.h"

#include <gtest/gtest.h>

#include <numbers>

#include "engine/math/EffectTable.h"

namespace {

// Compares without tolerance, so two matrices pass only if their elements come out numerically
// equal.
bool Same(const CMatrix& a, const CMatrix& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (a.m[i][j] != b.m[i][j]) return false;
    return true;
}

TEST(Matrix, AngleIndexWrapsNegativeAndLargeAngles) {
    const float half = static_cast<float>(std::numbers::pi / 2);
    // A turn has 4096 steps: pi / 2 gives 1024, and -pi / 2 wraps to 4096 - 1024 = 3072.
    EXPECT_EQ(CMatrix::AngleIndex(0), 0);
    EXPECT_EQ(CMatrix::AngleIndex(half), 1024);
    EXPECT_EQ(CMatrix::AngleIndex(-half), 3072);
    EXPECT_EQ(CMatrix::AngleIndex(6.283184f), 0);
}

TEST(Matrix, RotationsAndTranslation) {
    CMatrix m(CMatrix::kIdentity);
    m.RotateZXY(0, 0, 0);
    EXPECT_TRUE(Same(m, CMatrix(CMatrix::kIdentity)));

    CMatrix z(CMatrix::kIdentity);
    z.RotateZXY(0, 0, static_cast<float>(std::numbers::pi / 2));
    CVector out;
    CVector::Transform(&out, CVector(1, 0, 0), z);
    // The cosine is the sine a quarter turn further on: 1024 + 1024 = 2048, an entry slightly
    // above 0.
    EXPECT_FLOAT_EQ(out.x, CEffectTable::FloatSineEntry(2048));
    EXPECT_FLOAT_EQ(out.y, 1.0f * CEffectTable::FloatSineEntry(1024));
    EXPECT_EQ(out.z, 0.0f);

    CMatrix t(CMatrix::kIdentity);
    t.Translate(10, 20, 30);
    CVector::Transform(&out, CVector(1, 2, 3), t);
    EXPECT_EQ(std::vector<float>({out.x, out.y, out.z}), std::vector<float>({11, 22, 33}));

    // The order has to matter, because in one of the two the rotation also turns the offset of 5.
    CMatrix a(CMatrix::kIdentity), b(CMatrix::kIdentity);
    a.Translate(5, 0, 0);
    a.RotateZXY(0.3f, 0.2f, 0.1f);
    b.RotateZXY(0.3f, 0.2f, 0.1f);
    b.Translate(5, 0, 0);
    EXPECT_FALSE(Same(a, b));
}

TEST(Matrix, RotationOrders) {
    // Each order is the product of the single rotations, formed before it is applied.
    auto single = [](float ax, float ay, float az) {
        CMatrix r(CMatrix::kIdentity);
        r.RotateZXY(ax, ay, az);
        return r;
    };
    CMatrix zxy(CMatrix::kIdentity), yxz(CMatrix::kIdentity), rz = single(0, 0, 0.7f), rx = single(0.4f, 0, 0),
        ry = single(0, 1.1f, 0), expected;
    zxy.RotateZXY(0.4f, 1.1f, 0.7f);
    yxz.RotateYXZ(0.4f, 1.1f, 0.7f);
    CMatrix::Multiply(&expected, rz, rx);
    // The result is also the left operand here, so Multiply must not overwrite elements it still
    // has to read.
    CMatrix::Multiply(&expected, expected, ry);
    EXPECT_TRUE(Same(zxy, expected));
    CMatrix::Multiply(&expected, ry, rx);
    CMatrix::Multiply(&expected, expected, rz);
    EXPECT_TRUE(Same(yxz, expected));
    EXPECT_FALSE(Same(zxy, yxz));
}

TEST(Vector, ZeroNegateSet) {
    CVector v(CVector::kZero);
    EXPECT_EQ(std::vector<float>({v.x, v.y, v.z}), std::vector<float>({0, 0, 0}));
    CVector n = CVector(1, -2, 3).Negate();
    EXPECT_EQ(std::vector<float>({n.x, n.y, n.z}), std::vector<float>({-1, 2, -3}));
    v.Set(n);
    EXPECT_EQ(v.y, 2.0f);
}

}  // namespace
