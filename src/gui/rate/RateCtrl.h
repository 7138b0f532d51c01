#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "base/IniSetting.h"
#include "base/TimeSpanDefine.h"
#include "base/datastore/RecordJson.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/platform/SystemClock.h"

namespace QelStore::Rate {

class GUIRatePopupView;

// Decides whether the rate dialog may be offered, remembers the player's answer in the
// enciphered preferences, and after a star rating opens the store page (4 or 5 stars) or a
// feedback mail (1 to 3). Callers offer the dialog through ShowRateDialog(); the dialog itself
// is made from the template on first use and destroyed when it closes.
//
// Only the addresses of the settings are ever opened: the store page of GameLinks and a mail
// link to `emailAdress`.
class RateCtrl : public QelBase::IniSetting<RateCtrl> {
 public:
  enum class RateState : std::int32_t { Unrated = 0, Rated = 1, Refusal = 2 };

  // The stored answer. The date is written with SystemClock::Format, which reads back exactly
  // whatever the device's language.
  struct RateData {
    RateState State = RateState::Unrated;
    std::int32_t RateScore = 0;
    std::int32_t CountToShow = 0;
    std::string changedStateDateTime = engine::SystemClock::Format(engine::SystemClock::MinValue());

    static constexpr auto SerializedFields() {
      using QelBase::DataStore::Field;
      return std::tuple{Field("State", &RateData::State), Field("RateScore", &RateData::RateScore),
                        Field("CountToShow", &RateData::CountToShow),
                        Field("changedStateDateTime", &RateData::changedStateDateTime)};
    }
  };

  static constexpr const char* RateDataKey = "RateData";
  static constexpr int DefaultAppStoreId = 0;
  // Stands for "not set": a mail to it would reach no one.
  static constexpr const char* DefaultEmailAdress = "set-a-feedback-address@example.com";
  static constexpr const char* FeedbackSubject = "{0}({1}) Feedback";
  static constexpr const char* FeedbackBody = "Please tell us what you didn't like: ";
  static constexpr const char* ProductName = "Rimeholt";

  engine::Prefab dialogTemplate;  // its root holds a GUIRatePopupView
  engine::Ref<GUIRatePopupView> dialog;
  std::string titleLabelText = "Like this game?";
  QelBase::TimeSpanDefine intervalOnPostponed = QelBase::TimeSpanDefine::CreateFromTotalHours(12);
  QelBase::TimeSpanDefine intervalOnRefused = QelBase::TimeSpanDefine::OneYear;
  int appStoreId = DefaultAppStoreId;
  // The feedback address of GameLinks, when it has one.
  std::string emailAdress = DefaultEmailAdress;
  RateData data;

  void Init() override;
  void LoadData();
  void SaveData();
  void ResetData();

  // Shows the dialog when the last answer allows it now; true when it was shown.
  bool ShowRateDialog();
  // The dialog, made from the template when there is none; null without a template.
  GUIRatePopupView* GetDialog();

  void Rate(int score);
  void Postpone();
  void SetState(RateState state, int score);

  void OpenReviewPage();
  void OpenMailer(std::string_view subject, std::string_view body);
  bool IsValid() const;

  int CountToShow() const { return data.CountToShow; }
  int RateScore() const { return data.RateScore; }

 private:
  bool IntervalPassed(const QelBase::TimeSpanDefine& interval) const;
  void Show();
};

}  // namespace QelStore::Rate
