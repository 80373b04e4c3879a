// The components of the first-run demonstration scenes, which exercise the engine and the
// core services end to end until the real scenes replace them: a start scene that counts the
// launch and moves on through a background load, and a playroom where taps send points over
// the event bus until the round ends.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/task.h"

namespace pelko::demo {

// Counts the launch, loads the texts and the two start-up documents side by side, reports
// how they went and how long they took, then opens the playroom through a background load.
class DemoLauncher : public engine::Component {
  public:
    float secondsBeforePlayroom = 0.5f;
    // How many of the three loads have called back, and how many succeeded.
    int callbacks = 0;
    int successes = 0;

  protected:
    void Awake() override;
    void Start() override;

  private:
    void Loaded(const char* what, bool ok);
    engine::Task OpenPlayroom();
    double startedAt_ = 0.0;
};

// Every finger that touches the screen is worth a point, sent over the bus.
class DemoTapReactor : public engine::Component {
  protected:
    void Start() override;
    void Update() override;
};

// Keeps the score from the bus; at `pointsToWin` it records a best score and ends the round.
class DemoScoreKeeper : public engine::Component {
  public:
    DemoScoreKeeper();
    int pointsToWin = 5;
    int points = 0;

  protected:
    void Awake() override;
    void OnApplicationPause(bool pauseStatus) override;

  private:
    void AddPoints(std::int32_t added);
};

// Answers the end of the round: tells the app the demonstration is over.
class DemoRoundEnd : public engine::Component {
  public:
    DemoRoundEnd();
    bool finished = false;

  protected:
    void Awake() override;

  private:
    void Exit();
};

}  // namespace pelko::demo
