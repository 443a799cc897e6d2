// Conversions of single colours between RGB (0 to 255 a component) and CIE
// L*u*v*, with the CIE 1931 RGB primaries, an equal-energy white and Y
// scaled so that Y = 255 is white (L = 100).
#pragma once

int RGBtoLUV(double R, double G, double B, double& L, double& u, double& v);
int LUVtoRGB(double L, double u, double v, double& R, double& G, double& B);
