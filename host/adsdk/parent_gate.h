#pragma once
// The parent gate in front of every way out of the game (a store page, the studio's other games,
// the video channel): a sum written in words that a reader can work out and a small child cannot,
// three answers to tap and a close button. Only the right answer lets the way out open; a wrong
// answer or the close button shuts the gate with nothing opened.
//
// A model only: it draws nothing, owns no thread and knows no engine. Its questions come from a
// random stream of its own, seeded by the host, so that the game's own draws never shift.
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "hop/math.h"

class ParentGate {
 public:
  // What the gate stands in front of.
  enum class Way { moreApps, rating, videoChannel };
  enum class Outcome { none, right, wrong, closed };

  static constexpr int kAnswers = 3;

  explicit ParentGate(std::uint32_t seed) : random_(seed) {}

  // Puts up a new question for that way out to url (a gate already up is replaced).
  void ask(Way way, std::string url);
  bool shown() const { return shown_; }
  Way way() const { return way_; }
  const std::string& url() const { return url_; }
  // "What is four plus seven?"
  const std::string& question() const { return question_; }
  // The answers in the order they are shown, left to right.
  const std::array<int, kAnswers>& answers() const { return answers_; }
  int rightIndex() const { return right_; }

  // Where the gate's panel and buttons are on a design surface of that size (points, origin
  // bottom-left).
  static hop::Rect panel(hop::Size design);
  static hop::Rect answerButton(hop::Size design, int index);
  static hop::Rect closeButton(hop::Size design);

  // A touch beginning at p on the gate: what it answered (none: it missed every button). Any
  // answer shuts the gate.
  Outcome press(hop::Size design, hop::Vec2 p);
  // The back key, or the host taking the gate away: shut, nothing opened.
  Outcome close();

  // "moreApps", "rating" or "videoChannel".
  static const char* nameOf(Way way);
  // "three", "eleven": the numbers the questions use, 0 to 20.
  static std::string inWords(int n);

 private:
  std::mt19937 random_;
  bool shown_ = false;
  Way way_ = Way::moreApps;
  std::string url_;
  std::string question_;
  std::array<int, kAnswers> answers_{};
  int right_ = 0;
};
