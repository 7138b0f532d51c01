/*
 * Keeps the player's rating answer in stored preferences and uses it to decide when to ask again.
 * Init must run before ShowRateDialog so that the stored answer is loaded. The dialog's outcome
 * comes back through Rate or SetState, which stamps the time and saves; Rate then opens the store
 * page or a mail.
 */
#include "gui/rate/RateCtrl.h"

#include <cstdio>

#include "base/datastore/BaseIOHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Version.h"
#include "engine/platform/UrlOpener.h"
#include "gui/GameLinks.h"
#include "gui/rate/GUIRatePopupView.h"

namespace QelStore::Rate {

using Prefs = QelBase::BaseIOHelper::Prefs;

namespace {

// Replaces one occurrence at most; text without the placeholder comes back unchanged.
std::string ReplaceFirst(std::string text, std::string_view what, std::string_view with) {
  if (auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// A mail link's subject and body are query values: anything but the unreserved characters is
// written as %XX, so spaces and "&" stay inside the value they belong to.
std::string PercentEncoded(std::string_view text) {
  std::string out;
  // Read as unsigned so that bytes above 127 give exactly two hex digits; a space becomes %20 and
  // the UTF-8 bytes of "é" become %C3%A9.
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two digits and the terminator.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

void RateCtrl::Init() {
  if (IsInitialized()) return;
  SetIsInitialized(true);
  const std::string& feedback = GameLinks::Instance()->feedbackMailAddress;
  // An empty setting leaves the current address in place, which IsValid can then report if it is
  // still the default.
  if (!feedback.empty()) emailAdress = feedback;
  LoadData();
}

void RateCtrl::LoadData() {
  auto stored = Prefs::LoadEncryptedObject<RateData>(RateDataKey);
  // With nothing stored, the fresh record is unrated and dated at the earliest time, so the first
  // offer does not have to wait.
  data = stored ? *stored : RateData{};
}

void RateCtrl::SaveData() { Prefs::SaveEncryptedObject(RateDataKey, data); }

void RateCtrl::ResetData() {
  Prefs::DeleteEncryptedKey(RateDataKey);
  data = RateData{};
}

bool RateCtrl::IntervalPassed(const QelBase::TimeSpanDefine& interval) const {
  // An unreadable date counts as never, so the interval has passed.
  const engine::LocalDateTime changed =
      engine::SystemClock::Parse(data.changedStateDateTime).value_or(engine::SystemClock::MinValue());
  const auto since = engine::SystemClock::Now() - changed;
  return since >= std::chrono::duration_cast<std::chrono::microseconds>(interval.ToTimeSpan());
}

// A rating is final, while the other two answers only delay the next offer. With the default
// interval, a dialog postponed at 09:00 may be offered again from 21:00.
bool RateCtrl::ShowRateDialog() {
  switch (data.State) {
    case RateState::Rated:
      return false;
    case RateState::Unrated:
      if (!IntervalPassed(intervalOnPostponed)) return false;
      break;
    case RateState::Refusal:
      if (!IntervalPassed(intervalOnRefused)) return false;
      break;
  }
  Show();
  return true;
}

void RateCtrl::Show() {
  if (GUIRatePopupView* view = GetDialog()) {
    view->Show(titleLabelText);
  } else {
    engine::Log::Warning("RateCtrl has no dialog template; the rate dialog is not shown");
  }
}

GUIRatePopupView* RateCtrl::GetDialog() {
  // The reference is empty before first use and after the dialog closes, and each time a new one
  // is made. The result is also null when the template's root has no view.
  if (!dialog && dialogTemplate) {
    engine::GameObject& made = dialogTemplate.Instantiate();
    dialog = made.GetComponent<GUIRatePopupView>();
  }
  return dialog.get();
}

void RateCtrl::SetState(RateState state, int score) {
  data.State = state;
  data.RateScore = score;
  // Counts answers of every kind, postponing included, rather than times the dialog appeared.
  data.CountToShow += 1;
  data.changedStateDateTime = engine::SystemClock::Format(engine::SystemClock::Now());
  SaveData();
}

void RateCtrl::Postpone() { SetState(RateState::Unrated, 0); }

void RateCtrl::Rate(int score) {
  // Saved before anything is opened, so the answer is kept even when no page or address is set.
  SetState(RateState::Rated, score);
  if (score > 3) {
    OpenReviewPage();
    return;
  }
  // The two placeholders are filled in turn; with a version of 1.2 the subject would read
  // "Rimeholt(1.2) Feedback".
  std::string subject = ReplaceFirst(FeedbackSubject, "{0}", ProductName);
  subject = ReplaceFirst(subject, "{1}", engine::kVersion);
  OpenMailer(subject, FeedbackBody);
}

void RateCtrl::OpenReviewPage() {
  const std::string& page = GameLinks::Instance()->storePageAddress;
  if (page.empty()) {
    engine::Log::Warning("RateCtrl: the settings give no store page; nothing is opened");
    return;
  }
  engine::UrlOpener::Open(page);
}

void RateCtrl::OpenMailer(std::string_view subject, std::string_view body) {
  if (emailAdress.empty()) {
    engine::Log::Warning("RateCtrl: the settings give no feedback address; no mail is opened");
    return;
  }
  // Only the subject and body are encoded. The address goes in as it stands, so it must already be
  // valid in a link.
  std::string link = "mailto:" + emailAdress + "?subject=" + PercentEncoded(subject) + "&body=" + PercentEncoded(body);
  engine::UrlOpener::Open(link);
}

// Stops at the first default value found, so with both unset only the App ID is logged.
bool RateCtrl::IsValid() const {
  if (appStoreId == DefaultAppStoreId) {
    engine::Log::Error("You must set a vaild App ID in AppStore.");
    return false;
  }
  if (emailAdress == DefaultEmailAdress) {
    engine::Log::Error("You must set a vaild Email Adress.");
    return false;
  }
  return true;
}

}  // namespace QelStore::Rate
