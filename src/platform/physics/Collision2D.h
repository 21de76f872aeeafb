#pragma once

#include <array>
#include <cstddef>

#include "platform/core/Math.h"

namespace bs {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
  Vec2 point;   // world space, metres
  Vec2 normal;  // unit, pointing from the other collider towards this one
};

// The points of one contact (a manifold has at most two).
class ContactPoints {
 public:
  static constexpr int kMax = 2;
  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const ContactPoint2D& operator[](int i) const { return points_[static_cast<std::size_t>(i)]; }
  const ContactPoint2D* begin() const { return points_.data(); }
  const ContactPoint2D* end() const { return points_.data() + count_; }
  void Add(const ContactPoint2D& p) {
    if (count_ < kMax) points_[static_cast<std::size_t>(count_++)] = p;
  }

 private:
  std::array<ContactPoint2D, kMax> points_{};
  int count_ = 0;
};

// What a contact callback learns, seen from the receiving object: the fields
// name the other party. Valid only during the callback.
struct Collision2D {
  Collider2D* collider = nullptr;         // the other collider
  Collider2D* otherCollider = nullptr;    // this object's own collider
  Rigidbody2D* rigidbody = nullptr;       // the other collider's body, if it has one
  Rigidbody2D* otherRigidbody = nullptr;  // this collider's body, if it has one
  GameObject* gameObject = nullptr;       // the other collider's object
  Vec2 relativeVelocity;                  // the other body's velocity minus this one's, m/s
  ContactPoints contacts;                 // empty on exit

  // The i-th contact point; a default point when there is none.
  ContactPoint2D GetContact(int i) const { return i >= 0 && i < contacts.size() ? contacts[i] : ContactPoint2D{}; }
  int contactCount() const { return contacts.size(); }
};

}  // namespace bs
