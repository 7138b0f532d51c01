#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/SingletonDefine.h"
#include "engine/routine/Routine.h"
#include "engine/rx/Event.h"

// The global flow of the game: twelve named states and the shifts allowed between them. Other
// parts hang their behaviour on the states' events and request shifts with ShiftTo; a shift the
// graph does not allow is ignored without a word.
class GameStateController : public QelBase::SingletonDefine<GameStateController> {
 public:
  class State {
   public:
    explicit State(std::string name) : name_(std::move(name)) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    const std::string& Name() const { return name_; }

    engine::Observable<>& OnStart() { return StartSubject; }
    engine::Observable<>& OnEnd() { return EndSubject; }
    engine::Observable<>& OnUpdate() { return UpdateSubject; }
    engine::Observable<>& OnFixedUpdate() { return FixedUpdateSubject; }

    // left > right allows the shift left -> right; left < right allows right -> left.
    friend void operator>(State& left, State& right) { left.AddNext(right); }
    friend void operator<(State& left, State& right) { right.AddNext(left); }

    bool CanShiftTo(const State& next) const;
    // From the current state (which this need not be) to `next`, if this state allows it.
    void ShiftTo(State& next);

    void EmitUpdate() { UpdateSubject.Invoke(); }
    void EmitFixedUpdate() { FixedUpdateSubject.Invoke(); }

   private:
    void AddNext(State& next);

    std::string name_;
    engine::Event<> StartSubject;
    engine::Event<> EndSubject;
    engine::Event<> UpdateSubject;
    engine::Event<> FixedUpdateSubject;
    std::vector<const State*> nextStates;
  };

  // Created in this order when the program starts, independent of the controller's object.
  inline static State Init{"Init"};
  inline static State Title{"Title"};
  inline static State SkinUI{"Skin"};
  inline static State GUIBtnSettings{"Skin"};
  inline static State Matching{"Matching"};
  inline static State CountDown{"CountDown"};
  inline static State Game{"Game"};
  inline static State LosePlayer{"Lose"};
  inline static State Success{"Success"};
  inline static State Result{"Result"};
  inline static State GUISpiner{"Roulette"};
  inline static State Back{"Back"};

  static std::array<State*, 12> AllStates();

  static void ShiftTo(State& next);
  static bool NowStateIs(const State& dest) { return current == &dest; }
  static State* Current() { return current; }

  // Heard when a match still under way (its countdown or play) is left for Back, as the pause
  // menu does, before the shift: the fighters and the score are still those of the match. Back
  // itself cannot tell, since it is also where every finished match ends.
  static engine::Observable<>& OnMatchLeft() { return matchLeft; }
  // Heard on every shift after the old state's end and before anything hears the new state's
  // start: what the new state is about to draw from the random source is still undrawn.
  static engine::Observable<State&>& OnShifting() { return shifting; }

  // Waits `sec` seconds, then requests the title.
  engine::Routine Timer(float sec);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  engine::Routine ShiftToTitleAfterTwoFrames();

  inline static State* current = nullptr;
  inline static engine::Event<> matchLeft;
  inline static engine::Event<State&> shifting;
};
