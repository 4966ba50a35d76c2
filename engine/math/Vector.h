// A single-precision point or direction of the weather camera and particles: a row vector that
// matrices multiply from the right.
#pragma once

class CMatrix;

class CVector {
public:
    struct ZeroTag {};
    static constexpr ZeroTag kZero{};

    // Components unset, as the particle arrays expect of their plain records.
    CVector() {}
    explicit CVector(ZeroTag) : x(0), y(0), z(0) {}
    CVector(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    virtual ~CVector() = default;
    CVector(const CVector&) = default;
    CVector& operator=(const CVector&) = default;

    void Set(const CVector& v) {
        x = v.x;
        y = v.y;
        z = v.z;
    }
    void Zero() { x = y = z = 0; }
    CVector Negate() const { return CVector(-x, -y, -z); }
    // out = (v.x, v.y, v.z, 1) x m; the fourth component is dropped, nothing is divided.
    static void Transform(CVector* out, const CVector& v, const CMatrix& m);

    float x, y, z;
};
