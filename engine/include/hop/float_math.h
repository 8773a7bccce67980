#pragma once
// Sine, cosine and powers of two of floats that give the same bits on every platform. Positions,
// scales and angles go through them into the trace and the autoplay's touches, so they cannot
// depend on the C library's last bit (glibc and the browser build's library differ, and glibc
// itself differs between processors with and without fused multiply-add). The results are those
// of glibc's float functions on a processor with fused multiply-add, for every float.
namespace hop {

float sine(float radians);
float cosine(float radians);
// Both at once (one reduction of the angle), the same bits as sine and cosine.
void sineCosine(float radians, float& sin, float& cos);
// 2^y (std::pow(2.0f, y)).
float powerOfTwo(float y);

}  // namespace hop
