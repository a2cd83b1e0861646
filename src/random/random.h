// The program's one seeded pseudo-random generator: minimal-standard Lehmer (48271, 2^31 - 1), Schrage steps.
#pragma once

#include <cstdint>

// Sets the state from the seed (sign bit dropped; 0 and 2^31 - 1 give the start state 4660).
void SeedRnd(int32_t seed);
// A uniform integer between the bounds, both inclusive, in either order. Always two steps.
int32_t Rand(int32_t min, int32_t max);
// A double in [0, 1) with 56 significant bits. Two steps.
double RndDouble();
// A float in [0, 1). One step.
float RndFloat();
// A double between a and b.
double Rnd(double a, double b);
// The current state.
int32_t RndSeed();
