// A component that writes each lifecycle hook it receives, with its name, to a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"

namespace testing_support {

using Journal = std::vector<std::string>;

// The journal is held by reference and written to as late as OnDestroy, so it must outlive the
// component.
class Probe : public engine::Component {
  public:
    Probe(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    // Keeps counting when a test clears the journal, so it gives the total over the component's
    // life.
    int updates = 0;

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    // Joins label and hook with a dot, as in "a.Awake", the form the tests compare against.
    void Note(const char* hook) { journal_.push_back(label_ + "." + hook); }

    Journal& journal_;
    std::string label_;
};

}  // namespace testing_support
