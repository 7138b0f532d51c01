#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/routine/Routine.h"
#include "engine/rx/Event.h"
#include "engine/tween/Tween.h"

class GUISpinnerPart;
class HoldBigBallActor;
namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
struct Sprite;
}  // namespace engine

// The reward roulette, on screen while the game is in its roulette state. Each spin is paid by a
// rewarded video: the start button pays the first, the re-spin button every later one. A spin
// draws a row of the reward table (each row's probability is its chance and its share of the
// wheel), turns the wheel for 8.4 s so that the pointer stops inside the drawn sector, raises
// the row's action, shows the reward and then offers another spin and the way out.
//
// Wheel geometry: angles in degrees about the axis facing the viewer, positive counter-clockwise.
// Row k covers the clockwise span from accumulationProb * 360 to (accumulationProb +
// probability) * 360 from the wheel's zero direction; the pointer stays at the zero direction of
// the wheel's parent. Turning the wheel counter-clockwise by a brings the point a degrees
// clockwise of its zero under the pointer.
//
// A row's action runs exactly once per paid spin, as the wheel stops: leaving the roulette, or
// paying the next spin, while the wheel still turns settles the running spin's reward first.
// A video reports its reward while it still covers the screen; the wheel starts once it has
// gone, so that the player sees the whole spin.
class GUISpiner : public engine::Component {
 public:
  // One row of the reward table.
  struct RewardData {
    float probability = 0;  // chance and share of the wheel, 0..1
    std::string text;
    std::string subText;  // may be empty
    std::shared_ptr<const engine::Sprite> icon;
    engine::Color baseColor = engine::Color::white();
    engine::Color textColor = engine::Color::black();
    engine::Prefab sectorTemplate;  // its root holds a GUISpinnerPart
    engine::Event<> action;
    // The probabilities of all rows before this one; set on the first frame.
    float accumulationProb = 0;
  };

  static constexpr float kSpeedUpSeconds = 1.4f;
  static constexpr float kSpeedUpShare = 0.4f;  // of the target angle, reached by the speed-up
  static constexpr float kSlowDownSeconds = 7.0f;
  static constexpr int kMinTurns = 12;
  static constexpr int kMaxTurns = 17;
  static constexpr float kLightTurnPerSecond = 100;
  static constexpr float kStartButtonDelay = 0.4f;
  static constexpr float kStartButtonRise = 80;
  static constexpr float kStartButtonRiseSeconds = 0.8f;
  static constexpr float kStartButtonDrop = 60;
  static constexpr float kStartButtonDropSeconds = 0.8f;
  static constexpr float kRewardPopSeconds = 0.7f;
  static constexpr float kRewardIconDelay = 0.45f;
  static constexpr float kReSpinDelay = 2.2f;
  static constexpr float kEndDelay = 1.0f;
  static constexpr float kButtonPopSeconds = 0.4f;

  // Scene content.
  engine::Ref<HoldBigBallActor> player;
  engine::Ref<engine::Button> StartSpinButton;
  engine::Ref<engine::Button> ReSpinButton;
  engine::Ref<engine::Button> EndButton;
  engine::Ref<engine::Transform> rouletteRotaterBase;
  engine::Prefab dividerTemplate;  // its root holds an Image
  engine::Ref<engine::Transform> RewardViewBase;
  engine::Ref<engine::Transform> RewardViewLight;
  engine::Ref<engine::Image> RewardViewIcon;
  engine::Ref<engine::Text> RewardViewName;
  // Tells the player that a press found no video to pay the spin; shown from such a press until
  // a spin is paid or the roulette closes.
  engine::Ref<engine::GameObject> NoVideoNotice;
  std::vector<RewardData> rewards;
  // What is shown and hidden; the component's own object stays active to hear the states.
  engine::Ref<engine::GameObject> panel;

  engine::RoutineHandle revealHandle;

  // Fills every row's accumulationProb from the probabilities, in table order.
  static void AccumulateProbabilities(std::vector<RewardData>& table);
  // The row a draw p (0..1) lands on: the first whose accumulationProb + probability reaches p;
  // the first row when none does (a table whose probabilities sum below p). -1 for an empty
  // table.
  static int DrawRow(const std::vector<RewardData>& table, float p);
  // Where the wheel stops for `row`: f (0..1) picks the point between the sector's outer tenths,
  // `turns` whole turns on top.
  static float TargetAngle(const RewardData& row, float f, int turns);
  // The wheel's angle brought into 0..360.
  static float Normalized(float degrees);

  void StartSpinRoulette();
  void SpinRoulette();
  void RewardOfAddLife();
  void RewardOfAddExp(float mul);

  // Asks for a rewarded video; the spin starts when it was watched to its end.
  void OnClickSpinButton();
  void OnClickEndButton();

  // The wheel's current angle (degrees, not brought into a turn).
  float WheelAngle() const { return wheelAngle_; }
  // The row of the spin under way, until its action has run.
  std::optional<int> PendingReward() const { return spin_.pending; }
  bool IsSpinning() const { return spin_.paid || spin_.turn.IsActive() || spin_.pending.has_value(); }
  // Paid spins started, this run.
  int SpinCount() const { return spins_; }

 protected:
  void Start() override;

 private:
  // A spin from its payment to its action. Payment and a turning wheel may overlap: a press
  // while the wheel still turns pays the next spin, which settles the running one when it starts.
  struct SpinFlow {
    bool paid = false;               // paid, waiting for the video to leave the screen
    engine::RoutineHandle paidWait;  // the wait for that
    std::optional<int> pending;      // the drawn row, until its action has run
    float target = 0;                // the angle the wheel stops at
    engine::Tween turn;              // the wheel's speed-up, then its slow-down
  };
  // The video that pays a spin.
  struct VideoFlow {
    bool asked = false;            // a load was asked for since the last press or opening
    engine::RoutineHandle wayOut;  // after a press: the way out once its video went unpaid
  };
  // The start button rises into its place when the roulette opens and drops away when a spin
  // starts; its place is learnt the first time it moves, and it is put back there whenever its
  // motion is cut short.
  struct StartButtonMotion {
    engine::Vector2 rest{};
    bool restKnown = false;
    engine::RoutineHandle reveal;  // the rise, after a delay
    engine::Tween move;            // the rise or the drop under way
  };

  void Open();
  void Hide();
  void LeaveOnBack();
  void SetWheelAngle(float degrees);
  // Runs the drawn row's action; with `reveal`, shows the reward first.
  void FinishSpin(bool reveal);
  // A spin still turning stops where it was going and its reward is given, without the show.
  void SettleSpin();
  void StopReveal();
  void AskForVideo();
  void OnSpinPaid();
  engine::Routine SpinWhenUncovered();
  engine::Routine WayOutIfUnpaid();
  // `noVideo`: the press found no video to show (none loaded, or it could not come on screen).
  void ShowWayOut(bool noVideo);
  engine::Routine RevealStartButton();
  // Stops the start button's rise or drop; with `backToRest`, puts it back in its place.
  void StopStartButton(bool backToRest);
  // The start button's place, learnt from `rt` if not known yet.
  engine::Vector2 StartButtonRest(const engine::RectTransform& rt);
  void DropStartButton();
  engine::Routine ShowResult(int row);

  float wheelAngle_ = 0;
  int heardSector_ = -1;  // the sector the pointer was last heard passing into
  std::vector<engine::Ref<GUISpinnerPart>> parts_;
  int spins_ = 0;
  SpinFlow spin_;
  VideoFlow video_;
  StartButtonMotion start_;
};

// One sector of the wheel, made from a row's sector template: a radially filled picture and the
// row's labels and icon, which sit under the picture and turn to the middle of the sector.
class GUISpinnerPart : public engine::Component {
 public:
  engine::Ref<engine::Image> Base;
  engine::Ref<engine::Text> message;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> subText;
  // The name and the amount read along the sector's middle rather than across it: a narrow
  // sector has room along its radius, not across. The icon stays across.
  bool labelsAlongSpoke = false;

  // How far past level a label may turn before it turns over: a label does not flip back and
  // forth while the wheel creeps past the point where either way reads as well.
  static constexpr float kTurnOverSlack = 0.17f;  // sin 10 degrees

  void Set(const GUISpiner::RewardData& reward);
  // Turns the labels and the icon about their own middles so that they read upright wherever
  // the wheel has brought the sector: across the spoke, the right way up or turned over; along
  // it, from either end. Their places on the spoke stay.
  void FaceUp();

 private:
  struct Pose {
    engine::Ref<engine::RectTransform> rect;
    engine::Vector2 rest{};      // its place as Set left it
    engine::Vector2 toMiddle{};  // from its pivot to its middle, in its own frame
    bool along = false;
    int turn = 0;          // the extra turn in force, degrees
    bool turned = false;   // whether one was chosen yet
  };
  void Keep(engine::Component* element, bool along);

  std::vector<Pose> poses_;
  float middle_ = 0;  // the sector's middle in the picture's frame, degrees
};
