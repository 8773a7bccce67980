#pragma once
// The emulated ad SDK that the desktop and recording hosts stand on: its clock, how it behaves
// (AdMode), what has loaded (interstitials, reward videos, banners, icon ads), the callbacks it
// owes the game, and the full-window ads and dialogs it shows with their close buttons. It draws
// nothing, owns no thread and knows no engine: a host moves its clock on once per frame, hands
// the due callbacks to the game and shows (or traces) the events.
//
// Its clock moves only in advanceTo(); what the game or the script asks in between is stamped
// with the time of the last advance, and the callbacks it causes are due at the next one.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "adsdk/ad_layout.h"
#include "adsdk/ad_mode.h"
#include "adsdk/parent_gate.h"

class AdSdk {
 public:
  enum class Modal { none, interstitial, appOpen, rewardVideo, sponsorVideo, rating, moreApps };
  enum class Callback { rewardLoaded, rewardFailed, rewardEarned };

  // What a player notices, in the order it happened.
  struct Event {
    enum class Kind {
      show,        // a full-window ad or dialog opened
      closeShown,  // its close button appeared (ads that make the player wait for it)
      reward,      // the reward video has been watched to its end
      close,       // it went away (byUser: closed by its button or the back key)
      message,     // a short message (text)
      click,       // a touch on a banner (text: "banner" or "rectangleBanner")
      openUrl,     // a way out of the game opens (text: the address)
      gate,        // the parent gate (gateOutcome none: it showed; seen false: it could not show)
      note,        // something asked for that cannot be done now (text), for the log
    };
    Kind kind = Kind::show;
    Modal ad = Modal::none;
    bool byUser = false;
    bool watched = false;  // close of a reward video
    std::string text;
    ParentGate::Way way = ParentGate::Way::moreApps;  // gate and openUrl
    ParentGate::Outcome gateOutcome = ParentGate::Outcome::none;
    bool seen = true;
  };

  static constexpr double kCloseAfterSeconds = 3.0;  // interstitial and app-open ads
  static constexpr double kVideoSeconds = 5.0;       // reward and sponsor videos
  static constexpr double kSlowSeconds = 10.0;       // AdMode::slow
  static constexpr double kReloadSeconds = 2.0;      // the next interstitial after one was shown
  static constexpr double kMessageSeconds = 2.5;     // how long a short message shows
  static constexpr int kBannerHeight = 50;           // pixels of a 960-pixel-high window
  static constexpr const char* kStorePage = "https://play.google.com/store/search?q=bunny%20care&c=apps";
  static constexpr const char* kNoVideoMessage = "No video available. Try again later.";

  struct Options {
    // Full-window ads show and take every touch until they are closed. Without it they pass at
    // once unseen (a reward video still plays its 5 s and pays), banners take no touches and
    // nothing but the short message is reported.
    bool modal = true;
    int bannerHeight = kBannerHeight;  // pixels, once banners have loaded
    // Every way out of the game (the more-games page's store link, the rating dialog's Rate, the
    // game's own openURL) waits behind the parent gate. Without modal views the gate cannot show
    // and the way out stays shut.
    bool parentGate = true;
    std::uint32_t gateSeed = 5489u;  // the gate's own random stream
  };

  AdSdk(AdMode mode, Options options);
  // The banner's height on a window of that many pixels: as tall as on a phone of 960.
  static int bannerHeightFor(float windowPixelHeight);

  // --- clock --------------------------------------------------------------------------------------
  // Moves on to `now` (never back): what has loaded by then loads, timed ads move on.
  void advanceTo(double now);
  double now() const { return now_; }
  // The callbacks due by now, oldest first; they are the caller's to deliver.
  std::vector<Callback> takeCallbacks();
  std::vector<Event> takeEvents();

  // --- the SDK's Java methods -------------------------------------------------------------------
  // False when the class has no such void method.
  bool call(std::string_view javaClass, std::string_view method, std::span<const int> args = {});
  // nullopt when the class has no such string method.
  std::optional<std::string> query(std::string_view javaClass, std::string_view method) const;

  // --- what the script changes --------------------------------------------------------------------
  void setMode(AdMode mode);  // from now on; a video that plays still pays
  AdMode mode() const { return mode_; }
  // The SDK reports the event: loaded also makes a video ready, failed takes it away.
  void report(Callback callback);
  void setInterstitialReady(bool ready) { interstitialReady_ = ready; }
  void setIconReady(bool ready) { iconReady_ = ready; }
  void setBannerHeight(int pixels) { bannerHeight_ = pixels; }
  bool interstitialReady() const { return interstitialReady_; }
  bool iconReady() const { return iconReady_; }
  int bannerHeight() const { return bannerHeight_; }

  // --- full-window ads, banners and touches (design points) ---------------------------------------
  const Options& options() const { return options_; }
  void setLayout(const AdLayout& layout) { layout_ = layout; }
  const AdLayout& layout() const { return layout_; }
  Modal modal() const { return modal_; }
  // "interstitial", "appOpen", "rewardVideo", "sponsorVideo", "rating", "moreApps" or "none".
  static const char* nameOf(Modal kind);
  double modalSeconds() const { return modal_ == Modal::none ? 0 : now_ - modalSince_; }
  bool closeShown() const;
  bool rewardPaid() const { return rewardPaid_; }
  // What a touch beginning at p lands on when it is the SDK's ("rewardVideo", "banner",
  // "rectangleBanner", ...), nullptr when it is the game's.
  const char* touchTarget(hop::Vec2 p) const;
  // A touch begins at p: the showing ad's buttons, or a click on a banner.
  void press(hop::Vec2 p);
  // The back key: closes the parent gate, or what shows when it can be closed.
  void back();

  // --- ways out of the game -----------------------------------------------------------------------
  // Something asks to leave the game for url: it opens (an openUrl event) once the parent gate
  // has been answered right, or at once when there is no gate.
  void leave(ParentGate::Way way, std::string url);
  const ParentGate& gate() const { return gate_; }

  bool bannerShown() const { return bannerWanted_ && bannerHeight_ > 0; }
  bool rectangleShown() const { return rectangleWanted_ && ready_; }
  // Where the icon ad shows (design points), while it does: the game's rectangle in window pixels
  // read with the layout of the moment it asked, so that it stays on its place in the game when
  // the window is resized or turned afterwards.
  std::optional<hop::Rect> icon() const;
  // The short message while it shows.
  std::optional<std::string> message() const;

 private:
  void becomeReady();
  void preloadReward();
  void requestReward();
  void showInterstitial();
  void open(Modal kind);
  void close(bool byUser);
  void answered(ParentGate::Outcome outcome);
  void videoEnded();
  void owe(Callback callback) { callbacks_.push_back(callback); }
  void event(Event::Kind kind, Modal ad, std::string text = {}, bool byUser = false, bool watched = false);
  void note(std::string text);
  void say(std::string text);

  Options options_;
  AdLayout layout_;
  ParentGate gate_;
  AdMode mode_ = AdMode::ready;
  double now_ = 0;
  std::optional<double> readyAt_;         // slow mode: when the SDK gets ready
  std::optional<double> interstitialAt_;  // when the next interstitial has loaded
  std::optional<double> videoEndsAt_;     // a reward video playing unseen (no modal ads)
  bool ready_ = false;                    // the SDK has started
  bool interstitialReady_ = false;
  bool iconReady_ = false;
  bool rewardReady_ = false;
  int bannerHeight_ = 0;
  bool bannerWanted_ = false;  // bannerAdTop was called and hideBanner not since
  bool rectangleWanted_ = false;
  std::optional<hop::Rect> iconRect_;  // design points (see icon())
  Modal modal_ = Modal::none;
  double modalSince_ = 0;
  bool rewardPaid_ = false;
  bool closeSaid_ = false;
  std::string message_;
  double messageUntil_ = -1;
  std::vector<Callback> callbacks_;
  std::vector<Event> events_;
};
