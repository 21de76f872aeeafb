#pragma once

namespace bs {

// Holds the saves both stores are asked for while it lives, and makes them
// at its end as one: after a kill at any moment either all of them are on
// disk or none is. For a round's outcome, which puts the progress in the
// plain store and the coins in the secure one.
//
// The secure store is written first, with a copy of the plain store's values
// and a number that the plain store gets too. A start that finds the secure
// store's number ahead of the plain store's finishes the plain store's save
// from that copy.
class SaveTogether {
 public:
  static constexpr const char* kNumberKey = "SavedTogether";
  static constexpr const char* kPlainCopyKey = "SavedTogetherPlain";

  SaveTogether();
  ~SaveTogether();
  SaveTogether(const SaveTogether&) = delete;
  SaveTogether& operator=(const SaveTogether&) = delete;

  // True while one lives: a store's Save only notes that it is wanted.
  static bool Holding();
  // Called by the stores' Save while holding.
  static void WantPlain();
  static void WantSecure();

  // At the secure store's set-up, with both stores loaded: finishes a save
  // together that a kill cut short after the secure store's write.
  static void FinishCutShort();
};

}  // namespace bs
