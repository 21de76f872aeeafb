/*
 * Lets a test check the order of lifecycle calls across components, since recorders given the same
 * vector append to it as the calls arrive.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace test {

// Records each hook it receives as "<name>.<Hook>" into a shared journal.
class Recorder : public bs::Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    if (logUpdates) Note("Update");
  }
  void LateUpdate() override {
    if (logUpdates) Note("LateUpdate");
  }
  // Counted only: fixed steps stay out of the journal even when logUpdates is set.
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  int updates = 0;
  int fixedUpdates = 0;
  bool logUpdates = false;

 private:
  void Note(const char* hook) { journal_.push_back(name_ + "." + hook); }
  // Held by reference, so the vector must outlive this component, whose OnDestroy still writes to
  // it.
  std::vector<std::string>& journal_;
  std::string name_;
};

}  // namespace test
