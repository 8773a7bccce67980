/*
 * Turns a sound kind, a length and a variant number into samples and stores them as a mono MP3. A
 * table maps each kind to a function that mixes decaying tones and filtered noise into a zeroed
 * buffer by addition, so layers can be written in any order. The finished mix is then scaled down
 * if too loud, faded at the end unless it loops, and encoded at a fixed bit rate. The loop flag
 * decides only that end fade, because each recipe chooses for itself whether its layers wrap.
 * Random values come from fixed seeds, and the synth table and the encoder lock are the only state
 * shared between calls.
 */
#include "sounds.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>

namespace assetgen {
namespace {

constexpr double kTau = 6.283185307179586;

// A small deterministic noise source (the pack must come out the same every time).
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
  double next() {
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, which repeat soonest in this kind of generator, and maps the other 24
    // to the range from -1 up to but not including 1.
    return (state >> 8) / double(1 << 24) * 2 - 1;
  }
};

struct Buffer {
  std::vector<float> s;
  // The 0.02 second minimum keeps a zero or negative length from giving an empty buffer, which the
  // modulo in add() could not handle.
  explicit Buffer(double seconds) : s(static_cast<size_t>(std::max(0.02, seconds) * kSampleRate), 0.0f) {}
  double seconds() const { return double(s.size()) / kSampleRate; }
  // Adds a tone from t0 lasting dur, gliding from f0 to f1, with attack/decay envelope.
  // wrap: samples past the end go round to the start (for loops).
  void tone(double t0, double dur, double f0, double f1, double amp, double attack = 0.005, double harmonics = 0.3,
            bool wrap = false) {
    size_t n = static_cast<size_t>(dur * kSampleRate), start = static_cast<size_t>(t0 * kSampleRate);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
      double t = double(i) / kSampleRate, u = double(i) / std::max<size_t>(n, 1);
      double f = f0 + (f1 - f0) * u;
      // Phase is summed sample by sample so that a gliding pitch stays continuous; computing
      // sin(kTau * f * t) with a changing f would bend the glide wrongly.
      phase += kTau * f / kSampleRate;
      // The attack is in seconds, while the decay follows the fraction of the tone played, so a
      // longer tone also fades more slowly.
      double env = std::min(1.0, t / attack) * std::pow(1 - u, 1.5);
      double v = std::sin(phase) + harmonics * std::sin(2 * phase) + harmonics * 0.4 * std::sin(3 * phase);
      // The divisor is the largest sum the three partials can reach (1 + harmonics + 0.4 *
      // harmonics), so a tone stays within amp. With harmonics 0.3 it is 1.42.
      add(start + i, amp * env * v / (1 + 1.4 * harmonics), wrap);
    }
  }
  // Filtered noise from t0 lasting dur; lowpass 0..1 (1 = bright), envelope shape by fade.
  void noise(double t0, double dur, double amp, double lowpass, uint32_t seed, bool fadeIn = true, bool fadeOut = true,
             bool wrap = false) {
    Noise rng(seed);
    size_t n = static_cast<size_t>(dur * kSampleRate), start = static_cast<size_t>(t0 * kSampleRate);
    double y = 0;
    for (size_t i = 0; i < n; ++i) {
      double u = double(i) / std::max<size_t>(n, 1);
      // One-pole low-pass: y moves a fraction of the way to each new random value. A small
      // fraction such as 0.15 smooths heavily and also lowers the level, while 1 passes the noise
      // unchanged.
      y += lowpass * (rng.next() - y);
      double env = 1;
      // The fade-in covers the first eighth of the burst, whatever its length.
      if (fadeIn) env *= std::min(1.0, u * 8);
      if (fadeOut) env *= 1 - u;
      add(start + i, amp * env * y, wrap);
    }
  }
  // Mixes one value into the buffer. Without wrap, samples past the end are dropped, so a recipe
  // longer than its buffer is simply cut short.
  void add(size_t i, double v, bool wrap) {
    if (i >= s.size()) {
      if (!wrap) return;
      i %= s.size();
    }
    s[i] = static_cast<float>(s[i] + v);
  }
};

// Equal temperament: 12 semitones double the frequency, so note(12) is 880 Hz and note(3) is the C
// above A4, about 523 Hz.
double note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

using Synth = std::function<void(Buffer&, int, bool)>;

// Builds the table of recipes. The int argument is the variant, used by chime, voice and giggle;
// it must not be negative, since chime uses its remainder as an array index.
std::map<std::string, Synth> makeSynths() {
  std::map<std::string, Synth> m;
  m["tap"] = [](Buffer& b, int, bool) { b.tone(0, 0.1, 1400, 900, 0.6, 0.001); b.noise(0, 0.02, 0.3, 0.6, 1); };
  m["tap2"] = [](Buffer& b, int, bool) { b.tone(0, 0.12, 900, 1300, 0.55, 0.001); };
  m["tap3"] = [](Buffer& b, int, bool) { b.tone(0, 0.1, 1800, 1500, 0.5, 0.001); };
  m["whoosh_up"] = [](Buffer& b, int, bool) {
    b.noise(0, b.seconds(), 0.5, 0.15, 3);
    b.tone(0, b.seconds(), 300, 1200, 0.25, 0.05, 0.1);
  };
  m["whoosh_down"] = [](Buffer& b, int, bool) {
    b.noise(0, b.seconds(), 0.5, 0.15, 4);
    b.tone(0, b.seconds(), 1200, 300, 0.25, 0.05, 0.1);
  };
  m["plop"] = [](Buffer& b, int, bool) { b.tone(0, 0.25, 600, 150, 0.7, 0.002, 0.1); };
  m["pop"] = [](Buffer& b, int, bool) { b.tone(0, 0.12, 300, 900, 0.6, 0.001, 0.2); b.noise(0, 0.03, 0.3, 0.5, 5); };
  m["chime"] = [](Buffer& b, int v, bool) {
    // A rising arpeggio; the twelve cheers differ in key and pattern.
    static const int shapes[4][4] = {{0, 4, 7, 12}, {0, 7, 12, 16}, {0, 5, 9, 12}, {0, 4, 9, 14}};
    // Steps of 5 modulo 12 visit all twelve keys before repeating. Variant 1 gives root 8 and the
    // second shape, so its notes are 8, 15, 20 and 24.
    int root = 3 + (v * 5) % 12;
    for (int i = 0; i < 4; ++i) b.tone(i * 0.11, 0.4, note(root + shapes[v % 4][i]), note(root + shapes[v % 4][i]), 0.35, 0.003, 0.2);
  };
  m["voice"] = [](Buffer& b, int v, bool) {
    // A vowel-like "yay": a pitched buzz through two formant-ish partials, rising then falling.
    double f0 = 260 + 25 * (v % 8);
    double up = 1.2 + 0.05 * (v % 5);
    size_t n = b.s.size();
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
      double u = double(i) / n;
      // The pitch follows half a sine: it peaks at u = 0.3125 and is back at f0 from u = 0.625 on.
      // Variant 0 goes from 260 Hz up to 312 Hz and back.
      double f = f0 * (1 + (up - 1) * std::sin(std::min(1.0, u * 1.6) * M_PI));
      phase += kTau * f / kSampleRate;
      double env = std::min(1.0, u * 15) * std::pow(1 - u, 0.8);
      // The variant also moves the top partial between the 4th, 5th and 6th harmonic, which
      // changes the vowel colour and not just the pitch.
      double formant = 0.6 * std::sin(phase) + 0.35 * std::sin(3 * phase) + 0.25 * std::sin((4 + v % 3) * phase);
      b.s[i] += static_cast<float>(0.45 * env * formant);
    }
  };
  m["fanfare"] = [](Buffer& b, int, bool) {
    const int seq[] = {0, 4, 7, 12};
    for (int i = 0; i < 3; ++i) b.tone(i * 0.15, 0.18, note(3 + seq[i]), note(3 + seq[i]), 0.35, 0.005, 0.6);
    // The closing pair starts as the third step of the run ends its slot (3 * 0.15 = 0.45): the
    // octave on top with the fifth below it.
    b.tone(0.45, 0.8, note(15), note(15), 0.4, 0.01, 0.6);
    b.tone(0.45, 0.8, note(10), note(10), 0.25, 0.01, 0.6);
  };
  m["giggle"] = [](Buffer& b, int v, bool) {
    int hits = 3 + v % 3;
    for (int i = 0; i < hits; ++i) {
      // Adding 3 modulo 6 makes the hits alternate between two pitches 180 Hz apart: variant 0
      // gives 600, 780, 600.
      double f = 600 + 60 * ((v + i * 3) % 6);
      b.tone(i * 0.11, 0.1, f * 1.2, f, 0.4, 0.003, 0.3);
    }
  };
  m["boing"] = [](Buffer& b, int, bool) {
    size_t n = b.s.size();
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
      double u = double(i) / n;
      // A rising sweep from 180 to 440 Hz with a 60 Hz wobble on top, about six swings over the
      // whole buffer however long it is.
      double f = 180 + 260 * u + 60 * std::sin(u * 40);
      phase += kTau * f / kSampleRate;
      b.s[i] += static_cast<float>(0.5 * std::min(1.0, u * 50) * (1 - u) * std::sin(phase));
    }
  };
  m["sparkle"] = [](Buffer& b, int, bool) {
    // The multiplier 5 scatters the notes instead of climbing in order: the offsets are 0, 5, 10,
    // 3, 8, 1.
    for (int i = 0; i < 6; ++i) b.tone(i * 0.08, 0.25, note(24 + (i * 5) % 12), note(24 + (i * 5) % 12), 0.22, 0.002, 0.1);
  };
  m["spray"] = [](Buffer& b, int, bool) { b.noise(0, b.seconds(), 0.6, 0.9, 7); };
  m["rub"] = [](Buffer& b, int, bool) {
    // Four strokes per second, wrapping round so the loop has no seam.
    for (int i = 0; i < 4; ++i) b.noise(i * 0.25 + 0.05, 0.28, 0.5, 0.35, 10 + i, true, true, true);
  };
  m["shower"] = [](Buffer& b, int, bool) {
    // Both fades are off to hold the hiss at a steady level; a fade would be heard as a dip on
    // each pass of the loop.
    b.noise(0, b.seconds(), 0.35, 0.7, 11, false, false);
    Noise rng(12);
    for (int i = 0; i < 30; ++i) b.tone(b.seconds() * (rng.next() + 1) / 2, 0.03, 2000 + 1000 * rng.next(), 1500, 0.08, 0.001, 0, true);
  };
  m["bubbles"] = [](Buffer& b, int, bool) {
    Noise rng(13);
    for (int i = 0; i < 14; ++i) {
      // Pitch is drawn first and start time second from the same generator, so adding or
      // reordering draws changes all later bubbles.
      double f = 500 + 300 * rng.next();
      b.tone(b.seconds() * (rng.next() + 1) / 2, 0.06, f, f * 1.8, 0.3, 0.002, 0.1, true);
    }
  };
  m["squirt"] = [](Buffer& b, int, bool) { b.noise(0, 0.3, 0.5, 0.25, 14); b.tone(0, 0.3, 300, 180, 0.3, 0.01, 0.2); };
  m["yawn"] = [](Buffer& b, int, bool) { b.tone(0, b.seconds(), 420, 200, 0.4, 0.15, 0.5); };
  m["wake"] = [](Buffer& b, int, bool) { b.tone(0, 0.35, 400, 700, 0.35, 0.02, 0.3); b.tone(0.35, 0.4, 600, 900, 0.35, 0.02, 0.3); };
  m["lullaby"] = [](Buffer& b, int, bool) {
    const int melody[] = {7, 4, 7, 4, 9, 7, 4, 2, 4, 0, 2, 0};
    // Notes last 0.6 seconds but start every 0.32, so each rings into the next. The last one ends
    // at 4.12 seconds.
    for (int i = 0; i < 12; ++i) b.tone(i * 0.32, 0.6, note(melody[i]), note(melody[i]), 0.3, 0.01, 0.05);
  };
  m["tick"] = [](Buffer& b, int, bool) {
    b.tone(0.0, 0.04, 2200, 2000, 0.5, 0.0005, 0.2);
    b.tone(0.5, 0.04, 1700, 1500, 0.5, 0.0005, 0.2);
  };
  m["alarm"] = [](Buffer& b, int, bool) {
    for (int i = 0; i < 8; ++i) b.tone(i * 0.125, 0.1, 1760, 1760, 0.35, 0.002, 0.8);
  };
  m["crunch"] = [](Buffer& b, int, bool) {
    for (int i = 0; i < 3; ++i) b.noise(i * 0.33 + 0.02, 0.16, 0.6, 0.5, 20 + i, false, true, true);
  };
  m["scan"] = [](Buffer& b, int, bool) {
    b.tone(0, 0.8, 500, 1500, 0.3, 0.05, 0.1);
    b.tone(0.82, 0.15, 1800, 1800, 0.4, 0.002, 0.1);
  };
  m["pssh"] = [](Buffer& b, int, bool) { b.noise(0, 0.4, 0.5, 0.8, 30); b.tone(0, 0.08, 900, 700, 0.3); };
  m["gulp"] = [](Buffer& b, int, bool) { b.tone(0, 0.2, 250, 120, 0.6, 0.005, 0.3); b.tone(0.2, 0.15, 200, 110, 0.4, 0.005, 0.3); };
  m["beeps"] = [](Buffer& b, int, bool) {
    b.tone(0.0, 0.12, 2000, 2000, 0.3, 0.002, 0);
    b.tone(0.5, 0.12, 2000, 2000, 0.3, 0.002, 0);
  };
  m["glug"] = [](Buffer& b, int, bool) {
    for (int i = 0; i < 4; ++i) b.tone(i * 0.28, 0.2, 300 - i * 20, 150, 0.5, 0.01, 0.3);
  };
  m["tune"] = [](Buffer& b, int, bool) {
    // A cheerful tune in C major at 140 beats per minute: 16 beats, melody over a bass.
    const double beat = 60.0 / 140;
    const int melody[16] = {3, 7, 10, 7, 8, 7, 5, 3, 5, 8, 12, 10, 8, 7, 5, 3};
    const int bass[4] = {-21, -16, -19, -14};
    for (int i = 0; i < 16; ++i) {
      b.tone(i * beat, beat * 0.9, note(melody[i]), note(melody[i]), 0.28, 0.01, 0.3, true);
      if (i % 2 == 0) b.tone((i + 0.5) * beat, beat * 0.4, note(melody[i] + 12), note(melody[i] + 12), 0.08, 0.005, 0.1, true);
    }
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 4; ++k) b.tone((i * 4 + k) * beat, beat * 0.7, note(bass[i] + (k % 2) * 7), note(bass[i] + (k % 2) * 7), 0.2, 0.01, 0.5, true);
    // Percussion: even beats are louder and duller, odd beats quieter and brighter.
    for (int i = 0; i < 16; ++i) b.noise(i * beat, 0.05, i % 2 ? 0.15 : 0.25, i % 2 ? 0.9 : 0.3, 40 + i, false, true, true);
  };
  return m;
}

// Sounds are drawn on all cores at once: the table is built once, before any of them reads it.
const std::map<std::string, Synth>& synths() {
  // C++ initialises a local static once even when several threads arrive together; afterwards the
  // map is const and needs no lock.
  static const std::map<std::string, Synth> table = makeSynths();
  return table;
}

}  // namespace

std::vector<float> synthesize(const std::string& kind, double seconds, int variant, bool loop) {
  const auto& m = synths();
  auto it = m.find(kind);
  if (it == m.end()) throw std::runtime_error("unknown sound synth '" + kind + "'");
  Buffer b(seconds);
  it->second(b, variant, loop);
  float peak = 0;
  for (float v : b.s) peak = std::max(peak, std::abs(v));
  // Only ever turns the level down: a peak of 1.8 gives a gain of 0.5, while quiet sounds keep
  // their level and silence avoids a division by zero.
  float gain = peak > 0.9f ? 0.9f / peak : 1.0f;
  for (float& v : b.s) v *= gain;
  if (!loop) {
    // A short fade at the very end so nothing clicks when a cue stops.
    size_t fade = std::min<size_t>(b.s.size(), kSampleRate / 200);
    // Counts back from the end, so i = 0 silences the very last sample and the gain rises over the
    // 5 milliseconds before it.
    for (size_t i = 0; i < fade; ++i) b.s[b.s.size() - 1 - i] *= float(i) / fade;
  }
  return b.s;
}

std::vector<uint8_t> encodeMp3(const std::vector<float>& samples) {
  // LAME's one-time table set-up is not safe to run from several threads at once.
  static std::mutex mutex;
  // LAME's stated worst case is 1.25 bytes per sample plus 7200; the extra 16384 leaves room for
  // what the flush adds.
  std::vector<uint8_t> out(samples.size() * 5 / 4 + 7200 + 16384);
  // Held until the function returns, so encodes run one at a time even when synthesis is parallel.
  std::lock_guard<std::mutex> lock(mutex);
  lame_t gf = lame_init();
  if (!gf) throw std::runtime_error("lame_init failed");
  lame_set_num_channels(gf, 1);
  lame_set_in_samplerate(gf, kSampleRate);
  lame_set_out_samplerate(gf, kSampleRate);
  lame_set_mode(gf, MONO);
  lame_set_brate(gf, 48);
  lame_set_VBR(gf, vbr_off);
  lame_set_quality(gf, 5);
  // With the VBR tag on, LAME puts a placeholder frame first that has to be filled in afterwards.
  // With it and the ID3 tag off, the output is audio frames only.
  lame_set_bWriteVbrTag(gf, 0);
  lame_set_write_id3tag_automatic(gf, 0);
  if (lame_init_params(gf) < 0) {
    lame_close(gf);
    throw std::runtime_error("lame_init_params failed");
  }
  std::vector<short> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32000.0f));
  // The input has one channel, so the same samples are passed for left and right.
  int n = lame_encode_buffer(gf, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), out.data(), static_cast<int>(out.size()));
  if (n < 0) {
    lame_close(gf);
    throw std::runtime_error("lame_encode_buffer failed");
  }
  // The encoder holds back its last samples until flushed; those bytes go straight after the first
  // n, and without them the sound would lose its end.
  int m = lame_encode_flush(gf, out.data() + n, static_cast<int>(out.size()) - n);
  lame_close(gf);
  if (m < 0) throw std::runtime_error("lame_encode_flush failed");
  out.resize(static_cast<size_t>(n + m));
  return out;
}

void writeSound(const std::string& kind, double seconds, int variant, bool loop, const std::string& path) {
  // Encoding finishes before the file is opened, so an unknown kind or an encoder error leaves an
  // existing file untouched.
  auto bytes = encodeMp3(synthesize(kind, seconds, variant, loop));
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state and the write then does nothing, so this one
  // test covers both.
  if (!f) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace assetgen
