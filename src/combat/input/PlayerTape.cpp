/*
 * Switches one static tape between handing input through, reporting launches and substituting
 * recorded frames; Record and Play each drop the other's callback, so a mode never calls a
 * listener left from before.
 */
#include "combat/input/PlayerTape.h"

#include "engine/core/Time.h"

void PlayerTape::Record(std::function<void(Source)> launched) {
  mode_ = Mode::Record;
  launched_ = std::move(launched);
  current_ = nullptr;
}

void PlayerTape::Play(std::function<std::optional<Frame>()> current) {
  mode_ = Mode::Play;
  current_ = std::move(current);
  launched_ = nullptr;
  // No frame is numbered -1, so a launch recorded for the very first played frame still passes the
  // once-per-frame test in Launch.
  launchedFrame_ = -1;
}

void PlayerTape::Stop() {
  mode_ = Mode::Off;
  launched_ = nullptr;
  current_ = nullptr;
}

engine::Vector3 PlayerTape::Steer(engine::Vector3 given) {
  switch (mode_) {
    case Mode::Off:
    case Mode::Record:
      return given;
    case Mode::Play: {
      const std::optional<Frame> frame = current_ ? current_() : std::nullopt;
      return frame ? frame->steer : engine::Vector3{};
    }
  }
  return given;
}

bool PlayerTape::Launch(bool given, Source source) {
  switch (mode_) {
    case Mode::Off:
      return given;
    case Mode::Record:
      if (given && launched_) launched_(source);
      return given;
    case Mode::Play: {
      const std::optional<Frame> frame = current_ ? current_() : std::nullopt;
      // The stored frame number refuses a repeat: a launch given in frame 40 stores 40, and a
      // second call in that frame returns false.
      if (!frame || frame->launch != source || launchedFrame_ == engine::Time::frameCount()) return false;
      launchedFrame_ = engine::Time::frameCount();
      return true;
    }
  }
  return given;
}
