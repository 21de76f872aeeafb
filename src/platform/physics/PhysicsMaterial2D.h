#pragma once

namespace bs {

// Surface response of a collider. Colliders share materials by pointer and
// never change them in place: to change a surface, assign a new material.
struct PhysicsMaterial2D {
  float friction = 0.4f;    // Coulomb coefficient, usually 0..1; mixed as sqrt(a*b)
  float bounciness = 0.0f;  // restitution, 0 (dead) .. 1 (elastic); the larger of the two applies
};

}  // namespace bs
