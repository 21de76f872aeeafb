#pragma once

namespace bs {

enum class Ease { Linear, InQuad, OutQuad, InElastic, OutElastic };

const char* EaseName(Ease ease);

// Eased progress for linear progress t in [0, 1]. Exactly 0 at 0 and 1 at 1
// for every ease; the elastic ones overshoot in between.
float Evaluate(Ease ease, float t);

// A punch's offset as a fraction of the punch, for progress t in [0, 1]:
// `vibrato` swings, each weaker than the one before; swings back past the
// start are scaled by `elasticity` (0: never past the start, 1: as far).
// Exactly 0 at both ends.
float PunchCurve(float t, int vibrato, float elasticity);

}  // namespace bs
