/*
 * Converts one colour each way through XYZ. RGBtoLUV applies a fixed matrix, takes L from Y and
 * takes u and v from the chromaticity relative to the white point. LUVtoRGB undoes these steps and
 * applies the inverse matrix. Both always return 1.
 */
#include "LuvConversion.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kWhiteU = 0.21052631578947367;  // 4 / 19
constexpr double kWhiteV = 0.47368421052631576;  // 9 / 19
constexpr double kEpsilon = 0.008856;
constexpr double kKappa = 903.3;

}  // namespace

int RGBtoLUV(double R, double G, double B, double& L, double& u, double& v) {
  const double X = 0.49 * R + 0.31 * G + 0.2 * B;
  const double Y = 0.17697 * R + 0.8124 * G + 0.01063 * B;
  const double Z = 0.99 * B + 0.01 * G;
  // The floor keeps black, where the denominator is 0, from dividing by zero; L is then 0, so u
  // and v are 0 too.
  const double d = std::max(X + 15 * Y + 3 * Z, 0.001);
  const double y = Y * 0.00392156862745098;
  // Above kEpsilon, L follows a cube root; below it, L is linear in y.
  L = y > kEpsilon ? 116 * std::pow(y, 1.0 / 3.0) - 16 : kKappa * y;
  u = 13 * L * (4 * X / d - kWhiteU);
  v = 13 * L * (9 * Y / d - kWhiteV);
  return 1;
}

int LUVtoRGB(double L, double u, double v, double& R, double& G, double& B) {
  // The inverse of L's two pieces.
  const double Y = L * (1.0 / kKappa) > kEpsilon ? 255 * std::pow((L + 16) * 0.008620689655172414, 3)
                                                 : L * 0.28229823978744606;
  // The floors keep L = 0 and degenerate chromaticities from dividing by zero.
  const double lc = std::max(L, 0.001);
  const double up = kWhiteU + u / (13 * lc);
  const double vp = kWhiteV + v / (13 * lc);
  const double X = 9 * Y * up / (4 * std::max(vp, 0.001));
  const double Z = (4 * X / std::max(up, 0.001) - X - 15 * Y) / 3;
  R = 2.36462 * X - 0.89654 * Y - 0.46807 * Z;
  G = -0.51516 * X + 1.4264 * Y + 0.088757 * Z;
  B = 0.0052037 * X - 0.014408 * Y + 1.0092 * Z;
  return 1;
}
