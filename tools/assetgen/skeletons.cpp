/*
 * Builds a bunny rig in code and writes it as a painted PNG page, a text atlas that locates the
 * parts on it and a JSON skeleton with animations. writeSkeleton chooses scale and view from the
 * family's kind, then fills one Builder with bones, body slots, care slots and animations before
 * writing. That order matters: a slot looks up its bone and regions when it is added, and an
 * animation asks which slots and bones exist. Painting is put off, since regions hold closures
 * that run once the page has been laid out. Slots are drawn in the order they are added, so the
 * sequence of calls also decides what covers what.
 */
#include "skeletons.h"

#include "paint.h"
#include "shapes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace assetgen {
namespace {

using json = nlohmann::ordered_json;

// Three decimals keep the JSON short and free of rounding noise: 0.12345 becomes 0.123.
double r3(double v) { return std::round(v * 1000) / 1000; }

// inner colours the inside of the ears, the cheeks and the toes; belly colours the tummy, the
// muzzle and the tail.
struct Palette {
  RGBA fur, inner, belly;
};

// Characters 2 and 3 have their own fur; every other number gets the pale default, so an
// unexpected character still draws.
Palette palette(int character) {
  switch (character) {
    case 2: return {hex("#c8935f"), hex("#f7b7c5"), hex("#f3dcc0")};
    case 3: return {hex("#98a6c2"), hex("#ffc1d6"), hex("#e4e9f4")};
    default: return {hex("#f6f2ee"), hex("#ffb3c7"), hex("#ffffff")};
  }
}

const RGBA kInk{0.16, 0.1, 0.1, 1};

using PaintFn = std::function<void(cairo_t*, double, double)>;

// One painted part, which several slots may share. The painter works in w x h units whatever the
// pixel size, so density can change without touching it.
struct Region {
  std::string name;
  double w, h;      // skeleton units before the skeleton's own scale
  // A 260 unit wide dress at density 0.6 in a skeleton of scale 1 takes 156 pixels. Lower values
  // save page space on large parts.
  double density;   // pixels per unit
  PaintFn paint;
  // Zero until layout fills them in; writePage and the atlas text read them afterwards.
  int x = 0, y = 0, pw = 0, ph = 0;  // place on the page
};

// x, y and rot are relative to the parent, with the skeleton's scale already applied.
struct Bone {
  std::string name, parent;
  double x = 0, y = 0, rot = 0;
  // World transform at setup: position and rotation (no scale is used in setup).
  double wx = 0, wy = 0, wrot = 0;
};

// x, y and rot are relative to the slot's bone, not to the world. w and h are scaled sizes, and an
// sx of -1 mirrors the picture.
struct Attachment {
  std::string name, region;
  double x = 0, y = 0, rot = 0, w = 0, h = 0, sx = 1;
};

// A part can be hidden at setup in two ways: no attachment leaves the slot empty until a key names
// one, while an alpha of 0 keeps the attachment in place but invisible.
struct Slot {
  std::string name, bone;
  std::optional<std::string> attachment;
  double alpha = 1;
  std::vector<Attachment> attachments;
};

// Keys of one animation, collected per timeline.
struct Anim {
  double duration = 1;
  // The outer key is the bone and the inner key the time in seconds. The inner map keeps keys in
  // time order, and a second key at the same time replaces the first.
  std::map<std::string, std::map<double, double>> rotate;
  // Translations are offsets from the setup pose in unscaled units, which toJson scales later;
  // scale values are plain factors.
  std::map<std::string, std::map<double, std::pair<double, double>>> translate, scale;
  // Keyed by slot; an empty value hides whatever the slot shows from that time on.
  std::map<std::string, std::map<double, std::optional<std::string>>> attach;
  std::map<std::string, std::map<double, double>> alpha;
};

// Callers give positions and sizes in unscaled units and the Builder multiplies by the skeleton's
// scale, so one set of rig numbers serves every size.
class Builder {
public:
  explicit Builder(double unit) : u_(unit) {}
  double u() const { return u_; }

  // Adds a bone and works out its world pose by turning its offset by the parent's rotation and
  // adding the parent's position. The head at (0, 300) with an ear offset of (-115, 95) puts that
  // ear's bone at (-115, 395). A parent must be added before its children, or boneAt throws.
  void bone(const std::string& name, const std::string& parent, double x, double y, double rot = 0) {
    Bone b{name, parent, x * u_, y * u_, rot};
    if (!parent.empty()) {
      const Bone& p = boneAt(parent);
      double c = std::cos(p.wrot * M_PI / 180), s = std::sin(p.wrot * M_PI / 180);
      b.wx = p.wx + c * b.x - s * b.y;
      b.wy = p.wy + s * b.x + c * b.y;
      b.wrot = p.wrot + rot;
    } else {
      b.wx = b.x;
      b.wy = b.y;
      b.wrot = rot;
    }
    bones_.push_back(b);
  }

  // The first definition of a name wins; a later call with the same name is ignored, size and
  // painter included.
  void region(const std::string& name, double w, double h, double density, PaintFn paint) {
    if (regionIndex_.count(name)) return;
    // An index is stored instead of a pointer because the vector may move its elements as it
    // grows.
    regionIndex_[name] = regions_.size();
    regions_.push_back({name, w, h, density, std::move(paint)});
  }

  // A slot on bone with one attachment per (attachment name, region) placed with its centre
  // at world point (wx, wy) of the setup pose (unscaled units).
  Slot& slot(const std::string& name, const std::string& bone, double wx, double wy,
             const std::vector<std::pair<std::string, std::string>>& atts, std::optional<std::string> shown,
             double alpha = 1, double rot = 0, double sx = 1) {
    // Undoes the bone's world pose: the distance from the bone is turned back by the bone's
    // rotation, which gives the point in the bone's own axes.
    const Bone& b = boneAt(bone);
    double dx = wx * u_ - b.wx, dy = wy * u_ - b.wy;
    double c = std::cos(-b.wrot * M_PI / 180), s = std::sin(-b.wrot * M_PI / 180);
    Slot sl{name, bone, shown, alpha, {}};
    for (const auto& [an, rn] : atts) {
      const Region& r = regions_.at(regionIndex_.at(rn));
      // rot is the rotation wanted in the world, so the bone's own is taken off. The right ear
      // asks for -12 on a bone turned by -12 and is stored with 0.
      sl.attachments.push_back({an, rn, c * dx - s * dy, s * dx + c * dy, rot - b.wrot, r.w * u_, r.h * u_, sx});
    }
    slots_.push_back(sl);
    // The reference holds until the next slot is added, which may move the vector's storage.
    return slots_.back();
  }

  bool hasSlot(const std::string& name) const {
    return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.name == name; });
  }
  bool hasBone(const std::string& name) const {
    return std::any_of(bones_.begin(), bones_.end(), [&](const Bone& b) { return b.name == name; });
  }

  // The reference stays good while more animations are added, because std::map does not move its
  // elements. Each name must be asked for once, since every call adds it to the output order;
  // writeSkeleton filters repeats.
  Anim& anim(const std::string& name, double duration) {
    Anim& a = anims_[name];
    a.duration = duration;
    order_.push_back(name);
    return a;
  }

  void write(const std::string& base, const std::string& dir) {
    // Must come first: it sets the page size and the place of each region, which the picture and
    // the atlas both use.
    layout();
    writePage(dir + "/" + base + ".png");
    std::ofstream atlas(dir + "/" + base + ".atlas", std::ios::binary);
    atlas << "# " << base << ": placeholder atlas drawn by assetgen\n";
    atlas << "page " << base << ".png " << pageW_ << " " << pageH_ << "\n";
    // Places and sizes are in page pixels from the top left; the size in skeleton units is in the
    // JSON attachments instead.
    for (const auto& r : regions_) atlas << "region " << r.name << " " << r.x << " " << r.y << " " << r.pw << " " << r.ph << "\n";
    if (!atlas) throw std::runtime_error(dir + "/" + base + ".atlas: cannot be written");
    std::ofstream js(dir + "/" + base + ".json", std::ios::binary);
    js << toJson().dump(1) << "\n";
    if (!js) throw std::runtime_error(dir + "/" + base + ".json: cannot be written");
  }

private:
  const Bone& boneAt(const std::string& name) const {
    for (const auto& b : bones_)
      if (b.name == name) return b;
    throw std::runtime_error("skeleton: no bone '" + name + "'");
  }

  void layout() {
    // Shelf packing, tallest first, 2 pixels apart; the page is as small as fits.
    std::vector<Region*> order;
    for (auto& r : regions_) {
      // Sizes are rounded up so that no part loses its edge, and are at least one pixel. A 45 unit
      // leaf at scale 0.5 needs 22.5 pixels and gets 23.
      r.pw = std::max(1, int(std::ceil(r.w * u_ * r.density)));
      r.ph = std::max(1, int(std::ceil(r.h * u_ * r.density)));
      order.push_back(&r);
    }
    // With the tallest first, the first region on a shelf sets its height. The stable sort keeps
    // equal heights in the order they were added, so the layout is the same on each run.
    std::stable_sort(order.begin(), order.end(), [](Region* a, Region* b) { return a->ph > b->ph; });
    // Each width is a fresh attempt that overwrites the places left by the one before.
    for (int width : {256, 512, 1024, 2048}) {
      int x = 0, y = 0, shelf = 0;
      bool fits = true;
      for (Region* r : order) {
        if (r->pw + 2 > width) { fits = false; break; }
        // The region would run over the right edge, so a new shelf starts below the tallest region
        // of the current one.
        if (x + r->pw + 2 > width) { x = 0; y += shelf + 2; shelf = 0; }
        // The offset of 1 leaves a border on the page's top and left. A 100 pixel wide region
        // covers columns 1 to 100 and the next starts at 103, which leaves two columns free.
        r->x = x + 1;
        r->y = y + 1;
        x += r->pw + 2;
        shelf = std::max(shelf, r->ph);
      }
      int height = y + shelf + 2;
      // A page may not be taller than wide; when it would be, the next width is tried.
      if (fits && height <= width) {
        pageW_ = width;
        // The height grows to a power of two, so 300 becomes 512. As width is itself a power of
        // two and at least height, the result cannot exceed it.
        pageH_ = 1;
        while (pageH_ < height) pageH_ *= 2;
        return;
      }
    }
    throw std::runtime_error("skeleton: regions do not fit a 2048 page");
  }

  void writePage(const std::string& path) {
    // A new ARGB32 surface starts fully transparent, which is what the gaps between the regions
    // rely on.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW_, pageH_);
    cairo_t* cr = cairo_create(s);
    for (const auto& r : regions_) {
      cairo_save(cr);
      // The clip keeps strokes and curves that reach past a part's box from spilling onto its
      // neighbours.
      cairo_rectangle(cr, r.x, r.y, r.pw, r.ph);
      cairo_clip(cr);
      cairo_translate(cr, r.x, r.y);
      // Maps the w x h units of the painter onto the whole-pixel box, so the rounding in layout
      // becomes a slight stretch instead of a cut edge.
      cairo_scale(cr, r.pw / r.w, r.ph / r.h);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      r.paint(cr, r.w, r.h);
      cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    // The status is kept until the surface is destroyed, so a failed write throws without leaking
    // it.
    auto status = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(path + ": cannot be written");
  }

  // The colour stays white, which leaves a part's own colours as painted, and only the last two
  // hex digits vary. An alpha of 0.5 gives 127.5, rounds to 128 and becomes ffffff80.
  static std::string colorOf(double alpha) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "ffffff%02x", int(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)));
    return buf;
  }

  json toJson() const {
    json j;
    // The extent starts at zero, so it takes in the origin, and it counts hidden attachments as
    // well as shown ones. Each is measured by its untilted width and height.
    double top = 0, bottom = 0, left = 0, right = 0;
    for (const auto& s : slots_) {
      const Bone& b = boneAt(s.bone);
      for (const auto& a : s.attachments) {
        double c = std::cos(b.wrot * M_PI / 180), sn = std::sin(b.wrot * M_PI / 180);
        double x = b.wx + c * a.x - sn * a.y, y = b.wy + sn * a.x + c * a.y;
        top = std::max(top, y + a.h / 2);
        bottom = std::min(bottom, y - a.h / 2);
        left = std::min(left, x - a.w / 2);
        right = std::max(right, x + a.w / 2);
      }
    }
    j["skeleton"] = {{"width", r3(right - left)}, {"height", r3(top - bottom)}};
    j["bones"] = json::array();
    for (const auto& b : bones_) {
      json jb{{"name", b.name}};
      if (!b.parent.empty()) jb["parent"] = b.parent;
      // Offsets and rotations of zero are left out, so whoever reads the JSON has to take a
      // missing value as 0.
      if (b.x != 0) jb["x"] = r3(b.x);
      if (b.y != 0) jb["y"] = r3(b.y);
      if (b.rot != 0) jb["rotation"] = r3(b.rot);
      j["bones"].push_back(jb);
    }
    j["slots"] = json::array();
    j["attachments"] = json::object();
    for (const auto& s : slots_) {
      json js{{"name", s.name}, {"bone", s.bone}};
      // null says that the slot starts empty, as the food and pacifier slots do.
      js["attachment"] = s.attachment ? json(*s.attachment) : json(nullptr);
      js["color"] = colorOf(s.alpha);
      j["slots"].push_back(js);
      json atts = json::object();
      for (const auto& a : s.attachments) {
        json ja{{"region", a.region}, {"x", r3(a.x)}, {"y", r3(a.y)}};
        if (std::abs(a.rot) > 1e-9) ja["rotation"] = r3(a.rot);
        if (a.sx != 1) ja["scaleX"] = a.sx;
        ja["width"] = r3(a.w);
        ja["height"] = r3(a.h);
        atts[a.name] = ja;
      }
      j["attachments"][s.name] = atts;
    }
    j["animations"] = json::object();
    // Goes through order_ and not the map, so animations appear in the order they were requested
    // instead of alphabetically.
    for (const auto& name : order_) {
      const Anim& a = anims_.at(name);
      json ja{{"duration", r3(a.duration)}};
      json bones = json::object();
      // Collects the rotate, translate and scale timelines of a bone under one entry. The
      // reference must be used at once, because an ordered_json object keeps its members in a
      // vector and may move them when another bone is added.
      auto boneEntry = [&](const std::string& b) -> json& {
        if (!bones.contains(b)) bones[b] = json::object();
        return bones[b];
      };
      for (const auto& [b, keys] : a.rotate) {
        json arr = json::array();
        for (auto [t, v] : keys) arr.push_back({{"time", r3(t)}, {"angle", r3(v)}});
        boneEntry(b)["rotate"] = arr;
      }
      for (const auto& [b, keys] : a.translate) {
        json arr = json::array();
        // Here the motions' unscaled offsets get the skeleton's scale: a hop of 120 at scale 0.3
        // is written as 36. Angles and scale factors need no such step.
        for (auto [t, v] : keys) arr.push_back({{"time", r3(t)}, {"x", r3(v.first * u_)}, {"y", r3(v.second * u_)}});
        boneEntry(b)["translate"] = arr;
      }
      for (const auto& [b, keys] : a.scale) {
        json arr = json::array();
        for (auto [t, v] : keys) arr.push_back({{"time", r3(t)}, {"x", r3(v.first)}, {"y", r3(v.second)}});
        boneEntry(b)["scale"] = arr;
      }
      json slots = json::object();
      for (const auto& [s, keys] : a.attach) {
        json arr = json::array();
        for (const auto& [t, v] : keys) arr.push_back({{"time", r3(t)}, {"name", v ? json(*v) : json(nullptr)}});
        slots[s]["attachment"] = arr;
      }
      for (const auto& [s, keys] : a.alpha) {
        json arr = json::array();
        // Shares colorOf with the setup pose, so a fade is written as white with a changing alpha.
        for (auto [t, v] : keys) arr.push_back({{"time", r3(t)}, {"color", colorOf(v)}});
        slots[s]["color"] = arr;
      }
      ja["bones"] = bones;
      ja["slots"] = slots;
      j["animations"][name] = ja;
    }
    return j;
  }

  // Output units per rig unit. Set once in the constructor, since bones and slots are scaled as
  // they are added and a later change would mix two sizes.
  double u_;
  std::vector<Bone> bones_;
  std::vector<Region> regions_;
  std::map<std::string, size_t> regionIndex_;
  std::vector<Slot> slots_;
  std::map<std::string, Anim> anims_;
  std::vector<std::string> order_;
  int pageW_ = 0, pageH_ = 0;
};

// ---------------------------------------------------------------- part painters

PaintFn earPaint(Palette p, bool back) {
  // The palette is captured by value because the closure runs from writePage, long after this
  // function has returned.
  return [p, back](cairo_t* cr, double w, double h) {
    ellipse(cr, w / 2, h / 2, w * 0.46, h * 0.48);
    fillShaded(cr, p.fur, 4);
    if (!back) {
      ellipse(cr, w / 2, h * 0.52, w * 0.24, h * 0.38);
      fillFlat(cr, p.inner, 0);
    }
  };
}

PaintFn bodyPaint(Palette p, bool back) {
  return [p, back](cairo_t* cr, double w, double h) {
    ellipse(cr, w / 2, h / 2, w * 0.48, h * 0.48);
    fillShaded(cr, p.fur, 4);
    if (!back) {
      ellipse(cr, w / 2, h * 0.58, w * 0.3, h * 0.32);
      fillFlat(cr, p.belly, 0);
    }
  };
}

// The face sits low on the round head (a small child's bunny): the muzzle round the mouth, the
// nose above it. Fractions are of the picture, from its top.
constexpr double kMuzzleAt = 0.8, kNoseAt = 0.75, kCheekAt = 0.73;

// From behind the painter stops after the fur, which is why the back view gets a region of its own
// name.
PaintFn headPaint(Palette p, bool back) {
  return [p, back](cairo_t* cr, double w, double h) {
    ellipse(cr, w / 2, h / 2, w * 0.48, h * 0.47);
    fillShaded(cr, p.fur, 4);
    if (back) return;
    ellipse(cr, w / 2, h * kMuzzleAt, w * 0.21, h * 0.13);  // muzzle
    fillFlat(cr, p.belly, 0);
    // The two sides are mirrored by the sign s, so cheeks and whiskers stay symmetrical when a
    // fraction is changed.
    for (int s : {-1, 1}) {
      ellipse(cr, w / 2 + s * w * 0.31, h * kCheekAt, w * 0.08, h * 0.05);
      fillFlat(cr, withAlpha(p.inner, 0.7), 0);
      // The three whiskers start 0.03 of the height apart and end 0.06 apart, so they fan
      // outwards. They gather in one path and are stroked together after the loop.
      for (int k = -1; k <= 1; ++k) {
        cairo_move_to(cr, w / 2 + s * w * 0.12, h * (kNoseAt + 0.02) + k * h * 0.03);
        cairo_line_to(cr, w / 2 + s * w * 0.3, h * (kNoseAt + 0.01) + k * h * 0.06);
      }
      cairo_set_line_width(cr, 1.5);
      setColor(cr, withAlpha(kInk, 0.5));
      cairo_stroke(cr);
    }
    heartPath(cr, w / 2, h * kNoseAt, w * 0.065);  // nose
    fillFlat(cr, hex("#ff7aa2"), 1);
  };
}

// A small gold ring worn low on the ear: what the dress-up's costumes take off with the arms.
PaintFn earRingPaint() {
  return [](cairo_t* cr, double w, double h) {
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) * 0.34, 0, 2 * M_PI);
    cairo_set_line_width(cr, std::min(w, h) * 0.16);
    setColor(cr, hex("#f5b82e"));
    // Keeping the path lets the thinner dark stroke run along the middle of the gold band.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, std::min(w, h) * 0.05);
    setColor(cr, hex("#a86d00"));
    cairo_stroke(cr);
  };
}

PaintFn armPaint(Palette p) {
  return [p](cairo_t* cr, double w, double h) {
    roundRect(cr, w * 0.08, h * 0.04, w * 0.84, h * 0.92, w * 0.42);
    fillShaded(cr, p.fur, 3);
  };
}

PaintFn footPaint(Palette p) {
  return [p](cairo_t* cr, double w, double h) {
    ellipse(cr, w / 2, h / 2, w * 0.47, h * 0.45);
    fillShaded(cr, p.fur, 3);
    for (int i = -1; i <= 1; ++i) {
      ellipse(cr, w / 2 + i * w * 0.18, h * 0.4, w * 0.06, h * 0.1);
      fillFlat(cr, p.inner, 0);
    }
  };
}

PaintFn tailPaint(Palette p) {
  return [p](cairo_t* cr, double w, double h) {
    // The angles are 0 to 5 radians, which goes most of the way round the circle of about 6.28 and
    // gives a lumpy puff.
    for (int i = 0; i < 6; ++i) ellipse(cr, w / 2 + std::cos(i) * w * 0.18, h / 2 + std::sin(i) * h * 0.18, w * 0.3, h * 0.3);
    fillShaded(cr, p.belly, 2);
  };
}

void eyeOpen(cairo_t* cr, double w, double h) {
  ellipse(cr, w / 2, h / 2, w * 0.45, h * 0.46);
  fillFlat(cr, kInk, 0);
  ellipse(cr, w * 0.36, h * 0.32, w * 0.15, h * 0.12);
  fillFlat(cr, {1, 1, 1, 1}, 0);
}

void eyeClosed(cairo_t* cr, double w, double h) {
  // With y down, angles from 0.15 to 0.85 pi trace the lower part of the circle, so the closed lid
  // sags in the middle.
  cairo_arc(cr, w / 2, h * 0.1, w * 0.4, M_PI * 0.15, M_PI * 0.85);
  cairo_set_line_width(cr, h * 0.25);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, kInk);
  cairo_stroke(cr);
}

// A name other than smile, open or sad falls through to the small round mouth; the rig uses this
// for "o".
PaintFn mouthPaint(const std::string& kind) {
  return [kind](cairo_t* cr, double w, double h) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (kind == "smile") {
      cairo_arc(cr, w * 0.3, h * 0.25, w * 0.2, M_PI * 0.1, M_PI * 0.9);
      // Without a new sub-path cairo would join the end of the first arc to the start of the
      // second by a straight line.
      cairo_new_sub_path(cr);
      cairo_arc(cr, w * 0.7, h * 0.25, w * 0.2, M_PI * 0.1, M_PI * 0.9);
      cairo_set_line_width(cr, h * 0.14);
      setColor(cr, kInk);
      cairo_stroke(cr);
    } else if (kind == "open") {
      ellipse(cr, w / 2, h / 2, w * 0.4, h * 0.42);
      fillFlat(cr, hex("#8b1e3f"), 2);
      ellipse(cr, w / 2, h * 0.72, w * 0.22, h * 0.16);
      fillFlat(cr, hex("#ff7a9a"), 0);
    } else if (kind == "sad") {
      // The arc is the upper part of a circle centred near the bottom edge, so the corners of the
      // mouth turn down.
      cairo_arc(cr, w / 2, h * 0.95, w * 0.35, M_PI * 1.2, M_PI * 1.8);
      cairo_set_line_width(cr, h * 0.14);
      setColor(cr, kInk);
      cairo_stroke(cr);
    } else {
      ellipse(cr, w / 2, h / 2, w * 0.22, h * 0.3);
      fillFlat(cr, hex("#8b1e3f"), 2);
    }
  };
}

// Everything is captured by copy for the late call. An unknown shape is therefore reported when
// the page is painted, not when its region is added.
PaintFn shapePaint(const std::string& shape, RGBA c, const std::string& label = "", int number = 0) {
  return [=](cairo_t* cr, double w, double h) {
    if (!paintShape(cr, shape, w, h, c, label, number)) throw std::runtime_error("skeleton: no shape '" + shape + "'");
  };
}

PaintFn blobPaint(RGBA c, int bubbles) {
  return [c, bubbles](cairo_t* cr, double w, double h) {
    for (int i = 0; i < bubbles; ++i) {
      // The products modulo 100 scatter the bubbles without a random generator, so each run paints
      // the same picture. Bubble 1 gets 37 and 61 and lands at 0.435 of the width and 0.544 of the
      // height.
      double x = w * (0.25 + 0.5 * ((i * 37) % 100) / 100.0), y = h * (0.3 + 0.4 * ((i * 61) % 100) / 100.0);
      ellipse(cr, x, y, w * 0.22, h * 0.26);
      fillShaded(cr, c, 1.5);
      ellipse(cr, x - w * 0.06, y - h * 0.08, w * 0.05, h * 0.05);
      fillFlat(cr, {1, 1, 1, 0.9}, 0);
    }
  };
}

PaintFn waterPaint() {
  return [](cairo_t* cr, double w, double h) {
    for (int i = 0; i < 5; ++i) {
      // The factor (i * 3) % 5 gives 0, 3, 1, 4, 2, which puts the five drops at staggered heights
      // instead of on a slanting line.
      double x = w * (0.2 + 0.15 * i), y = h * (0.25 + 0.12 * ((i * 3) % 5));
      cairo_move_to(cr, x, y - h * 0.12);
      cairo_curve_to(cr, x + w * 0.08, y, x + w * 0.07, y + h * 0.1, x, y + h * 0.1);
      cairo_curve_to(cr, x - w * 0.07, y + h * 0.1, x - w * 0.08, y, x, y - h * 0.12);
      fillFlat(cr, hex("#6ec6ffd8"), 1);
    }
  };
}

PaintFn zzzPaint() {
  return [](cairo_t* cr, double w, double h) {
    drawText(cr, "z", w * 0.25, h * 0.75, w * 0.3, h * 0.3, hex("#ffffff"), 2, hex("#3949ab"));
    drawText(cr, "Z", w * 0.5, h * 0.5, w * 0.35, h * 0.35, hex("#ffffff"), 2, hex("#3949ab"));
    drawText(cr, "Z", w * 0.78, h * 0.22, w * 0.4, h * 0.4, hex("#ffffff"), 2, hex("#3949ab"));
  };
}

// ---------------------------------------------------------------- the rig

const char* const kFoods[] = {"apple", "banana", "corn", "beetroot", "cabbage", "Cucumber", "caret", "plum"};
// Runs parallel to kFoods, so both lists need the same order and length. The names above become
// part of attachment names, such as food_caret, while these go to the shape painter, which gets
// Carrot for it.
const char* const kFoodLabels[] = {"Apple", "Banana", "Corn", "Beet", "Cabbage", "Cucumber", "Carrot", "Plum"};

enum class View { front, back, bust };

// The state that the building steps and the motions share: the Builder being filled, the colours
// of the character and the side it is seen from.
struct Rig {
  Builder b;
  Palette p;
  View view;
  explicit Rig(double unit, Palette pal, View v) : b(unit), p(pal), view(v) {}
};

// The setup pose, in units above the feet. The places are where the game aims at the bunny
// (tests/assets/fit_test.cpp holds the table): the mouth where the feeding screen brings the food
// and (raised in the doctor's animations) where the tablet, thermometer and glass stop; the head
// round enough for the doctor's spikes, leaves and bump; the ears where the bath's tube squeezes
// the first two blobs; the feet under the last two.
constexpr double kHeadBoneY = 300, kHeadY = 320, kHeadW = 354, kHeadH = 340;
// Heights above the feet, like the other constants here; buildBones subtracts the head bone's
// height where it needs an offset, so the mouth's 195 becomes -105.
constexpr double kEyeY = 292, kMouthY = 195;
constexpr double kEarRootX = 115, kEarRootY = 395, kEarW = 120, kEarH = 390, kRightEarTilt = 12;
constexpr double kFootX = 80, kFootY = 20;

void buildBones(Rig& r, double rootY) {
  Builder& b = r.b;
  // rootY is already in output units while bone() multiplies by the scale, so it is divided first.
  // With 62 and a scale of 0.3 the root ends up at 62.
  b.bone("root", "", 0, rootY / b.u());
  b.bone("body", "root", 0, 120);
  b.bone("head", "body", 0, 180);
  // The left ear stands up, the right one is cocked outwards; their roots lie inside the head.
  b.bone("ear_l", "head", -kEarRootX, kEarRootY - kHeadBoneY);
  // With y up a negative angle turns clockwise, which for the right ear is outwards.
  b.bone("ear_r", "head", kEarRootX, kEarRootY - kHeadBoneY, -kRightEarTilt);
  b.bone("eye_l", "head", -62, kEyeY - kHeadBoneY);
  b.bone("eye_r", "head", 62, kEyeY - kHeadBoneY);
  b.bone("mouth", "head", 0, kMouthY - kHeadBoneY);
  // Hangs on the mouth, so the food follows it whenever the head bends or turns.
  b.bone("food", "mouth", 0, -10);
  b.bone("arm_l", "body", -110, 40, -8);
  b.bone("arm_r", "body", 110, 40, 8);
  b.bone("leg_l", "root", -kFootX, 0);
  b.bone("leg_r", "root", kFootX, 0);
}

// World point of the setup pose, for placing attachments (units, root at the feet).
struct P { double x, y; };
// Lifts a point by the same root offset as buildBones gives the skeleton, so that parts stay on
// their bones when rootY is not 0.
P world(const Rig& r, double x, double y, double rootY) { return {x, y + rootY / r.b.u()}; }

// Adds the body from back to front: ears first, so that body and head cover their roots, and the
// head after the arms and feet. Clothes are slotted in between at alpha 0, each at the depth where
// it has to be drawn once it is shown.
void baseSlots(Rig& r, double rootY, bool dressUp) {
  Builder& b = r.b;
  bool back = r.view == View::back;
  auto at = [&](double x, double y) { return world(r, x, y, rootY); };
  // Seen from behind (the runner) the ears are laid back: short stubs above the head.
  const double earH = back ? kEarH * 0.5 : kEarH;
  b.region("ear", kEarW, earH, 1, earPaint(r.p, back));
  b.region("body", 250, 240, 1, bodyPaint(r.p, back));
  b.region(back ? "head_back" : "head", kHeadW, kHeadH, 1, headPaint(r.p, back));
  b.region("arm", 70, 130, 1, armPaint(r.p));
  b.region("foot", 130, 70, 1, footPaint(r.p));
  b.region("ear_ring", 30, 30, 1, earRingPaint());
  // The ears are slots of their own, which nothing hides; "L_eyr" and "R_eyr", which the
  // dress-up hides under a costume and keeps hidden after it, hold only the ear rings.
  const double tilt = kRightEarTilt * M_PI / 180;
  // The centre lies half an ear above the root, while the bone sits at the root itself, so the ear
  // turns about its base.
  P el = at(-kEarRootX, kEarRootY + earH / 2);
  // The half length follows the tilt: 195 units at 12 degrees move the centre about 40.5 right and
  // 190.7 up, from (115, 395) to roughly (155.5, 585.7).
  P er = at(kEarRootX + earH / 2 * std::sin(tilt), kEarRootY + earH / 2 * std::cos(tilt));
  b.slot("Ear_L", "ear_l", el.x, el.y, {{"ear", "ear"}}, "ear");
  b.slot("Ear_R", "ear_r", er.x, er.y, {{"ear", "ear"}}, "ear", 1, -kRightEarTilt);
  P ringL = at(-kEarRootX - kEarW * 0.33, kEarRootY + earH * 0.3);
  // The same offset as on the left ear, 0.33 of the width outwards and 0.3 of the height up,
  // turned clockwise by the tilt so that the ring stays at the same spot on the ear.
  P ringR = at(kEarRootX + kEarW * 0.33 * std::cos(tilt) + earH * 0.3 * std::sin(tilt),
            kEarRootY + earH * 0.3 * std::cos(tilt) - kEarW * 0.33 * std::sin(tilt));
  b.slot("L_eyr", "ear_l", ringL.x, ringL.y, {{"ear_ring", "ear_ring"}}, "ear_ring");
  b.slot("R_eyr", "ear_r", ringR.x, ringR.y, {{"ear_ring", "ear_ring"}}, "ear_ring", 1, -kRightEarTilt);
  P fl = at(-kFootX, kFootY), fr = at(kFootX, kFootY);
  b.slot("Leg_L", "leg_l", fl.x, fl.y, {{"foot", "foot"}}, "foot");
  b.slot("Leg_R", "leg_r", fr.x, fr.y, {{"foot", "foot"}}, "foot");
  P bc = at(0, 120);
  b.slot("Body", "body", bc.x, bc.y, {{"body", "body"}}, "body");
  if (back) {
    b.region("tail", 70, 70, 1, tailPaint(r.p));
    P t = at(0, 80);
    b.slot("Tail", "body", t.x, t.y, {{"tail", "tail"}}, "tail");
  }
  if (dressUp) {
    // The eight dresses share one place and each has a slot of its own, so one is put on by
    // raising the alpha of its slot.
    for (int j = 1; j <= 8; ++j) {
      std::string rn = "dress_" + std::to_string(j);
      b.region(rn, 260, 220, 0.6, shapePaint("dress", itemColor(j), "", j));
      P d = at(0, 112);
      b.slot("Dress_" + std::to_string(j), "body", d.x, d.y, {{rn, rn}}, rn, 0);
    }
    for (int j = 1; j <= 6; ++j) {
      std::string rn = "suit_" + std::to_string(j);
      b.region(rn, 270, 250, 0.6, shapePaint("suit", costumeColor(j), costumeName(j), j));
      b.slot("F_d_" + std::to_string(j), "body", bc.x, bc.y, {{rn, rn}}, rn, 0);
    }
  }
  // The shoulder is at 110 to the side and 160 up. The arm's centre is 45 further along it, and
  // the tilt of 8 degrees moves that about 6.3 outwards.
  P al = at(-110 - 45 * std::sin(8 * M_PI / 180), 160 - 45), ar = at(110 + 45 * std::sin(8 * M_PI / 180), 160 - 45);
  // Added after the body, dresses and suits, so the arms are drawn in front of them.
  b.slot("F_d_0_l_s", "arm_l", al.x, al.y, {{"arm", "arm"}}, "arm", 1, -8);
  b.slot("F_d_0_r_s", "arm_r", ar.x, ar.y, {{"arm", "arm"}}, "arm", 1, 8);
  if (dressUp) {
    for (int j = 1; j <= 6; ++j) {
      std::string rn = "sleeve_" + std::to_string(j);
      b.region(rn, 80, 140, 0.7, shapePaint("paw_sleeve", costumeColor(j), "", j));
      // Sleeves use the centre and angle of the arms and hang on the same bones, so they keep
      // covering an arm when it is raised.
      b.slot("F_d_" + std::to_string(j) + "_l_s", "arm_l", al.x, al.y, {{rn, rn}}, rn, 0, -8);
      b.slot("F_d_" + std::to_string(j) + "_r_s", "arm_r", ar.x, ar.y, {{rn, rn}}, rn, 0, 8);
    }
    // Only these dress numbers have frills; they lie over the arms, which the dress itself is
    // drawn behind.
    for (int j : {1, 2, 3, 4, 7}) {
      std::string rn = "frills_" + std::to_string(j);
      b.region(rn, 300, 70, 0.6, shapePaint("sleeves", itemColor(j), "", j));
      P s = at(0, 195);
      b.slot("Dress_" + std::to_string(j) + "_si", "body", s.x, s.y, {{rn, rn}}, rn, 0);
    }
    // Shoes and costume boots go on over the body and every dress, so a dress never hides them.
    for (int j = 1; j <= 8; ++j) {
      std::string rn = "shoe_" + std::to_string(j);
      b.region(rn, 130, 70, 0.7, shapePaint("shoe", itemColor(j), "", j));
      b.slot("S_l_" + std::to_string(j), "leg_l", fl.x, fl.y + 5, {{rn, rn}}, rn, 0);
      // The right shoe is the left picture mirrored by a scaleX of -1, so a single region does for
      // the pair.
      b.slot("S_r_" + std::to_string(j), "leg_r", fr.x, fr.y + 5, {{rn, rn}}, rn, 0, 0, -1);
    }
    for (int j = 1; j <= 6; ++j) {
      std::string rn = "boot_" + std::to_string(j);
      b.region(rn, 130, 75, 0.7, shapePaint("paw_boot", costumeColor(j), "", j));
      b.slot("F_d_" + std::to_string(j) + "_l_su", "leg_l", fl.x, fl.y + 5, {{rn, rn}}, rn, 0);
      b.slot("F_d_" + std::to_string(j) + "_r_su", "leg_r", fr.x, fr.y + 5, {{rn, rn}}, rn, 0);
    }
  }
  P hc = at(0, kHeadY);
  // The attachment is called head in both views although the region differs, so an animation or a
  // caller can name it without knowing the view.
  b.slot("Head", "head", hc.x, hc.y, {{"head", back ? "head_back" : "head"}}, "head");
  if (!back) {
    b.region("eye", 44, 60, 1, eyeOpen);
    b.region("eye_closed", 44, 24, 1, eyeClosed);
    for (const char* m : {"smile", "open", "sad", "o"}) b.region(std::string("mouth_") + m, 70, 40, 1, mouthPaint(m));
    P l = at(-62, kEyeY), rr = at(62, kEyeY), m = at(0, kMouthY);
    // Both states sit in the same slot, and the motions blink by switching the attachment name.
    // The names here must match those passed to Motion::eyes; the same goes for the mouth slot and
    // Motion::mouth.
    b.slot("Eye_L", "eye_l", l.x, l.y, {{"eye", "eye"}, {"eye_closed", "eye_closed"}}, "eye");
    b.slot("Eye_R", "eye_r", rr.x, rr.y, {{"eye", "eye"}, {"eye_closed", "eye_closed"}}, "eye");
    b.slot("Mouth", "mouth", m.x, m.y,
           {{"smile", "mouth_smile"}, {"open", "mouth_open"}, {"sad", "mouth_sad"}, {"o", "mouth_o"}}, "smile");
  }
  if (dressUp) {
    for (int j = 1; j <= 8; ++j) {
      std::string rn = "glasses_" + std::to_string(j);
      b.region(rn, 230, 80, 0.7, shapePaint("glasses", itemColor(j), "", j));
      P g = at(0, kEyeY);
      b.slot("G_" + std::to_string(j), "head", g.x, g.y, {{rn, rn}}, rn, 0);
    }
    for (int j = 1; j <= 6; ++j) {
      std::string rn = "hood_" + std::to_string(j);
      b.region(rn, 420, 460, 0.6, shapePaint("hood", costumeColor(j), "", j));
      P hd = at(0, kHeadY + 40);
      // Added after the glasses and the face, so a hood is drawn over both.
      b.slot("F_d_c_" + std::to_string(j), "head", hd.x, hd.y, {{rn, rn}}, rn, 0);
    }
  }
}

// Accessory slots of the care screens. visible: the doctor's spikes, leaves, red marks and
// bump show at setup (the doctor treats them away; every other screen hides them).
void careSlots(Rig& r, double rootY, bool visibleDoctor, bool full) {
  Builder& b = r.b;
  auto at = [&](double x, double y) { return world(r, x, y, rootY); };
  b.region("spike", 50, 70, 1, shapePaint("spike", hex("#6b4a2a")));
  b.region("leaf", 70, 45, 1, shapePaint("leaf", hex("#4caf50")));
  b.region("redmark", 56, 56, 1, [](cairo_t* cr, double w, double h) {
    // The red fades to an alpha of 0 at half the width, so the mark has a soft edge and no visible
    // box.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.9, 0.1, 0.15, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.9, 0.1, 0.15, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
  });
  b.region("ointment", 70, 45, 1, [](cairo_t* cr, double w, double h) {
    ellipse(cr, w / 2, h / 2, w * 0.45, h * 0.4);
    fillShaded(cr, hex("#fff8e1e8"), 2);
  });
  // The bump on the head that the ice bag brings down.
  b.region("bump", 90, 56, 1, [](cairo_t* cr, double w, double h) {
    ellipse(cr, w / 2, h * 0.6, w * 0.46, h * 0.38);
    cairo_pattern_t* g = cairo_pattern_create_radial(w * 0.42, h * 0.45, 0, w / 2, h * 0.6, w * 0.46);
    cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.72, 0.72, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.88, 0.3, 0.36, 1);
    cairo_set_source(cr, g);
    // The path is kept for the outline stroked below, after the gradient has been released.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 0.6, 0.16, 0.2, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    ellipse(cr, w * 0.38, h * 0.42, w * 0.1, h * 0.08);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
  });
  const P spikes[3] = {{-134, 439}, {155, 304}, {-91, 109}};
  const P leaves[3] = {{-158, 321}, {1, 315}, {81, 103}};
  // Splits the marks at 250 units so that each moves with what it sits on: spikes at 439 and 304
  // go with the head, the one at 109 with the body.
  auto boneFor = [](P p) { return p.y > 250 ? "head" : "body"; };
  double shown = visibleDoctor ? 1 : 0;
  for (int n = 1; n <= 3; ++n) {
    std::string k = std::to_string(n);
    P s = at(spikes[n - 1].x, spikes[n - 1].y), l = at(leaves[n - 1].x, leaves[n - 1].y);
    // The order stacks the treatment at one spot: red mark at the bottom, ointment over it, then
    // the spike. Ointment starts hidden even for the doctor.
    b.slot("Res_" + k, boneFor(spikes[n - 1]), s.x, s.y, {{"redmark", "redmark"}}, "redmark", shown);
    b.slot("Ointment_" + k, boneFor(spikes[n - 1]), s.x, s.y, {{"ointment", "ointment"}}, "ointment", 0);
    // The tilt varies with the number, 5, 30 and 55 degrees, so that one spike picture does not
    // look repeated.
    b.slot("Spike_" + k, boneFor(spikes[n - 1]), s.x, s.y + 10, {{"spike", "spike"}}, "spike", shown, -20 + 25 * n);
    b.slot("Leaf_" + k, boneFor(leaves[n - 1]), l.x, l.y, {{"leaf", "leaf"}}, "leaf", shown, 15 * n);
  }
  P ice = at(2, 478);
  b.slot("Ice-Bag1", "head", ice.x, ice.y, {{"bump", "bump"}}, "bump", shown);
  b.region("cream", 70, 50, 1, blobPaint(hex("#fff3f6"), 3));
  // Foam, water and the props for sleeping and eating go into the full rig; other families leave
  // them out and get a smaller page.
  if (full) {
    b.region("foam", 120, 90, 1, blobPaint(hex("#ffffffe8"), 6));
    b.region("foam_pink", 120, 90, 1, blobPaint(hex("#f3c4ffe8"), 6));
    b.region("water", 110, 110, 1, waterPaint());
  }
  // Where the bath's tube squeezes each blob: its nozzle, 66 above the tube's place, on the two
  // ears, the forehead, the tummy and the two feet (the tube's places are the game's).
  const P parts[6] = {{-82, 699}, {187, 748}, {51, 417}, {53, 126}, {-28, 5}, {133, 5}};
  // Indexed together with parts: blob k sits at parts[k - 1] on bones[k - 1] and so moves with
  // that ear, foot or other part.
  const char* bones[6] = {"ear_l", "ear_r", "head", "body", "leg_l", "leg_r"};
  for (int k = 1; k <= 6; ++k) {
    P q = at(parts[k - 1].x, parts[k - 1].y);
    std::string n = std::to_string(k);
    b.slot("S_" + n, bones[k - 1], q.x, q.y, {{"cream", "cream"}}, "cream", 0);
    if (!full) continue;
    b.slot("S_b_" + n, bones[k - 1], q.x, q.y, {{"foam", "foam"}}, "foam", 0);
    // The attachment keeps the name foam although the region is the pink one, so both foam slots
    // answer to the same name.
    b.slot("So_b_" + n, bones[k - 1], q.x, q.y, {{"foam", "foam_pink"}}, "foam", 0);
    b.slot("Wd_" + n, bones[k - 1], q.x, q.y, {{"water", "water"}}, "water", 0);
  }
  if (!full) return;
  b.region("pacifier", 60, 60, 1, shapePaint("pacifier", {}));
  b.region("toy", 110, 130, 1, shapePaint("teddy", {}));
  b.region("zzz", 90, 90, 1, zzzPaint());
  P m = at(0, kMouthY - 4), t = at(128, 118), z = at(160, 500), f = at(0, kMouthY - 10);
  // The slot has its attachment but shows nothing at setup; the sleeping animations bring it in by
  // name.
  b.slot("Nipple_1", "mouth", m.x, m.y, {{"pacifier", "pacifier"}}, std::nullopt);
  b.slot("toy_1", "arm_r", t.x, t.y, {{"toy", "toy"}}, std::nullopt);
  std::vector<std::pair<std::string, std::string>> foods;
  for (int i = 0; i < 8; ++i) {
    std::string rn = std::string("food_") + kFoods[i];
    b.region(rn, 90, 90, 1, shapePaint("food", {}, kFoodLabels[i]));
    // These names are rebuilt in addAnimation from the animation's own name, so Eating_corn finds
    // food_corn. A changed prefix has to change in both places.
    foods.emplace_back(rn, rn);
  }
  b.slot("Food", "food", f.x, f.y, foods, std::nullopt);
  b.slot("Zzz", "head", z.x, z.y, {{"zzz", "zzz"}}, std::nullopt);
}

// ---------------------------------------------------------------- motions

// How far the head bends down to eat: the mouth from its rest onto the feeding screen's point.
constexpr double kEatingHeadDrop = -33;

// Writes the keys of one animation. pose, shift, hold and breathe replace a bone's whole timeline,
// while hop, wiggle, eyes and mouth add single keys to it, so the order of calls on the same bone
// decides the result.
struct Motion {
  Rig& r;
  Anim& a;
  bool face() const { return r.view != View::back; }
  bool has(const char* slot) const { return r.b.hasSlot(slot); }

  // Every animation starts from the rest look, so a runtime that keeps the last keyed
  // attachment still shows the right face.
  void rest() {
    if (face()) {
      eyes(0, "eye");
      mouth(0, "smile");
    }
    // Clears the props at time 0. A later show at time 0 replaces that key, which is why rest has
    // to be called before the motion itself.
    for (const char* s : {"Zzz", "Food", "Nipple_1", "toy_1"})
      if (has(s)) a.attach[s][0] = std::nullopt;
  }
  void eyes(double t, const std::string& what) {
    if (!face()) return;
    a.attach["Eye_L"][t] = what;
    a.attach["Eye_R"][t] = what;
  }
  void mouth(double t, const std::string& what) {
    if (face()) a.attach["Mouth"][t] = what;
  }
  void show(const char* slot, double t, std::optional<std::string> what) {
    if (has(slot)) a.attach[slot][t] = std::move(what);
  }
  // The eyes stay shut for 0.12 s.
  void blink(double t) { eyes(t, "eye_closed"); eyes(t + 0.12, "eye"); }
  // At the middle of the loop the body is 3 percent taller and 1.5 percent wider by default. First
  // and last keys are equal, so the loop repeats without a jerk.
  void breathe(double amp = 0.03, double headAngle = 2) {
    double d = a.duration;
    a.scale["body"] = {{0, {1, 1}}, {d / 2, {1 + amp / 2, 1 + amp}}, {d, {1, 1}}};
    a.rotate["head"] = {{0, 0}, {d / 2, headAngle}, {d, 0}};
  }
  // Starts squashed, stretches a quarter of the way through, peaks at the middle and lands in the
  // rest shape. Hops can be chained: the second one's start replaces the end keys of the first at
  // the same time, so Jump_2 is squashed again between its two jumps.
  void hop(double t0, double t1, double height) {
    double mid = (t0 + t1) / 2;
    a.translate["root"][t0] = {0, 0};
    a.translate["root"][mid] = {0, height};
    a.translate["root"][t1] = {0, 0};
    a.scale["body"][t0] = {1.08, 0.92};
    a.scale["body"][t0 + (mid - t0) * 0.5] = {0.95, 1.06};
    a.scale["body"][t1] = {1, 1};
    // The sign mirrors the swing, so at the peak the left ear is at -18 and the right one at 18
    // degrees.
    for (auto [bone, s] : {std::pair{"ear_l", 1}, {"ear_r", -1}}) {
      a.rotate[bone][t0] = 0;
      a.rotate[bone][mid] = s * -18.0;
      a.rotate[bone][t1] = 0;
    }
    for (auto [bone, s] : {std::pair{"leg_l", 1}, {"leg_r", -1}}) {
      a.rotate[bone][t0] = 0;
      a.rotate[bone][mid] = s * 20.0;
      a.rotate[bone][t1] = 0;
    }
  }
  void wiggle(const char* bone, double amp, int cycles, double t0 = 0, double t1 = -1) {
    // A negative end time stands for the end of the animation.
    if (t1 < 0) t1 = a.duration;
    auto& k = a.rotate[bone];
    int steps = cycles * 2;
    // Starts and ends at 0 with alternating swings between. Three cycles make six steps: 0, amp,
    // -amp, amp, -amp, amp, 0.
    for (int i = 0; i <= steps; ++i) k[t0 + (t1 - t0) * i / steps] = i == steps ? 0 : (i % 2 ? amp : -amp) * (i == 0 ? 0 : 1);
  }
  void ears(double amp, int cycles) { wiggle("ear_l", amp, cycles); wiggle("ear_r", -amp, cycles); }
  // Moves to the angle, holds it and returns. With a duration of 1.2 and in at 0.25 the angle is
  // reached at 0.3 s and held until 0.9 s. in must stay below 0.5, or the hold has no length.
  void pose(const char* bone, double angle, double in = 0.25) {
    double d = a.duration;
    a.rotate[bone] = {{0, 0}, {d * in, angle}, {d * (1 - in), angle}, {d, 0}};
  }
  void shift(const char* bone, double x, double y, double in = 0.25) {
    double d = a.duration;
    a.translate[bone] = {{0, {0, 0}}, {d * in, {x, y}}, {d * (1 - in), {x, y}}, {d, {0, 0}}};
  }
  // Held for the whole loop: the body and head raised (stretching up to a tool held at the
  // mouth) or the head lowered (bending to the food), from the first frame on, so the mouth stays
  // where the tool waits however often the loop repeats.
  void hold(const char* bone, double x, double y) {
    double d = a.duration;
    a.translate[bone] = {{0, {x, y}}, {d, {x, y}}};
  }
  // The head hangs on the body, so the two lifts add up: 25 and 32 raise the mouth by 57 units.
  void reachUp(double body, double head) {
    hold("body", 0, body);
    hold("head", 0, head);
  }
  void look(double dx, double dy, double headTurn) {
    shift("eye_l", dx, dy);
    shift("eye_r", dx, dy);
    // The head follows the gaze by 0.6 of the distance and carries the eyes along. A look of 12
    // moves the head by 7.2 and the eyes by 19.2 in all, before the turn of the head.
    shift("head", dx * 0.6, dy * 0.6);
    pose("head", headTurn);
  }
  // Variant 1 shakes the head, 2 bounces with closed eyes, and 3 waves ears and arms. The mouth
  // closes just before the end, so the next animation starts from a smile.
  void laugh(int variant) {
    double d = a.duration;
    mouth(0.05, "open");
    if (variant == 1) wiggle("head", 7, 3);
    if (variant == 2) { eyes(0.05, "eye_closed"); a.translate["body"] = {{0, {0, 0}}, {d / 4, {0, 12}}, {d / 2, {0, 0}}, {3 * d / 4, {0, 12}}, {d, {0, 0}}}; }
    if (variant == 3) { ears(12, 3); pose("arm_l", -60); pose("arm_r", 60); }
    mouth(d - 0.05, "smile");
    if (variant == 2) eyes(d - 0.05, "eye");
  }
  // closedAll tells the sleeping loop from falling asleep. Falling asleep shuts the eyes at 40
  // percent and lowers the head to -12; the loop starts and ends at -12, and wake begins there
  // too, so the head does not jump between the three.
  void sleepy(bool closedAll) {
    double d = a.duration;
    eyes(closedAll ? 0 : d * 0.4, "eye_closed");
    pose("head", 8, 0.4);
    if (!closedAll) a.translate["head"] = {{0, {0, 0}}, {d, {0, -12}}};
    else a.translate["head"] = {{0, {0, -12}}, {d / 2, {0, -16}}, {d, {0, -12}}};
    a.rotate["ear_l"] = {{0, 0}, {d, 22}};
    a.rotate["ear_r"] = {{0, 0}, {d, -22}};
  }
  void wake() {
    double d = a.duration;
    eyes(0, "eye_closed");
    eyes(d * 0.5, "eye");
    mouth(d * 0.2, "open");
    mouth(d * 0.8, "smile");
    a.rotate["arm_l"] = {{0, 0}, {d * 0.5, -120}, {d, 0}};
    a.rotate["arm_r"] = {{0, 0}, {d * 0.5, 120}, {d, 0}};
    a.translate["head"] = {{0, {0, -12}}, {d, {0, 0}}};
  }
};

void addAnimation(Rig& r, const std::string& name) {
  // Durations in seconds; each is a short visible motion.
  static const std::map<std::string, double> durations{
      {"Idle_eb", 1.6}, {"Jump_1", 0.8}, {"Jump_2", 1.0}, {"Jump", 0.8}, {"Laugh_1", 1.2}, {"Laugh_2", 1.2},
      {"Laugh_3", 1.0}, {"Laugh", 1.2}, {"Look_down", 1.2}, {"Look_left", 1.2}, {"Look_right", 1.2}, {"Look_up", 1.2},
      {"Idle_eb_bath_eyr", 1.6}, {"Idle_bath", 1.6}, {"Idle_eb_bath", 1.6}, {"Laugh_bath", 1.2},
      {"Look_down_bath", 1.2}, {"Random_bath", 1.6}, {"Jump_bath", 0.9}, {"Water_d_bath", 1.6}, {"Hii", 1.4},
      {"yawn", 1.6}, {"Nipple_sleep", 1.2}, {"Nipple_sleep_idle", 2.0}, {"Nipple_wakeup", 1.2}, {"Toy_idle", 1.2},
      {"Toy_sleep", 1.2}, {"Toy_sleep_idle", 2.0}, {"Toy_wakeup", 1.2}, {"Duck_bath", 2.0}, {"Eat_full", 1.2},
      {"Sad", 1.6}, {"Thermometer", 1.2}, {"Injection", 0.8}, {"Medicin", 1.0}, {"Water_drink", 1.2},
      {"Idle", 1.0}, {"Run", 0.5}, {"Dwon", 0.8}, {"Fail", 1.6}, {"Complet", 1.2},
      // The foods' first eating animations differ in length from the apple's, which the feeding
      // screen times its eating sound by.
      {"Eating_idle_banana", 1.0}, {"Eating_idle_corn", 1.1}, {"Eating_idle_beetroot", 0.9},
      {"Eating_idle_cabbage", 1.2}, {"Eating_idle_Cucumber", 1.0}, {"Eating_idle_caret", 1.1},
      {"Eating_idle_plum", 0.9}};
  // The table wins, then the prefixes. Eating_idle_ has to be tested before Eating_, which matches
  // the same names. Eating_idle_plum thus takes 0.9 s from the table, Eating_idle_apple 0.8,
  // Eating_apple 1.6, and Random_3 lasts 1.7.
  double d = 1.4;
  if (auto it = durations.find(name); it != durations.end()) d = it->second;
  else if (name.rfind("Eating_idle_", 0) == 0) d = 0.8;
  else if (name.rfind("Eating_", 0) == 0) d = 1.6;
  else if (name.rfind("Random_", 0) == 0) d = 1.4 + 0.1 * (name.back() - '0');
  Anim& a = r.b.anim(name, d);
  Motion m{r, a};
  // Has to come before the motion, whose own keys at time 0 then replace the rest look.
  m.rest();
  auto is = [&](const char* n) { return name == n; };
  if (is("Idle_eb") || is("Idle_eb_bath") || is("Idle")) { m.breathe(); m.blink(d * 0.75); }
  // The bath's tube squeezes blobs onto the ears while this plays: they keep (almost) still.
  else if (is("Idle_eb_bath_eyr")) { m.breathe(0.01, 1); m.blink(d * 0.6); }
  else if (is("Idle_bath")) { m.breathe(0.02); m.eyes(0, "eye_closed"); m.eyes(d - 0.1, "eye"); }
  else if (is("Jump_1") || is("Jump") || is("Jump_bath")) m.hop(0, d, is("Jump_bath") ? 100 : 120);
  else if (is("Jump_2")) { m.hop(0, d / 2, 70); m.hop(d / 2, d, 70); }
  else if (is("Laugh_1") || is("Laugh") || is("Laugh_bath")) m.laugh(1);
  else if (is("Laugh_2")) m.laugh(2);
  else if (is("Laugh_3")) m.laugh(3);
  else if (is("Look_down") || is("Look_down_bath")) m.look(0, -10, 0);
  else if (is("Look_left")) m.look(-12, 0, 8);
  else if (is("Look_right")) m.look(12, 0, -8);
  else if (is("Look_up")) m.look(0, 10, 0);
  else if (is("Random_1")) m.ears(15, 3);
  else if (is("Random_2") || is("Hii")) { m.pose("arm_r", 140, 0.2); m.wiggle("arm_r", 15, 3, d * 0.2, d * 0.8); m.pose("arm_r", 140, 0.2); if (is("Hii")) { m.mouth(0.1, "open"); m.mouth(d - 0.1, "smile"); } }
  else if (is("Random_3")) m.pose("arm_l", -140, 0.2);
  else if (is("Random_4")) { a.scale["body"] = {{0, {1, 1}}, {d / 2, {0.94, 1.1}}, {d, {1, 1}}}; m.blink(d / 2); }
  else if (is("Random_5") || is("Random_bath")) { m.wiggle("root", 6, 2); if (is("Random_bath")) m.ears(10, 2); }
  else if (is("Random_6")) { m.pose("head", -12); m.blink(d * 0.3); m.blink(d * 0.6); }
  else if (is("Random_7")) { m.hop(0, d / 2, 40); m.pose("arm_l", -50, 0.3); m.pose("arm_r", 50, 0.3); }
  else if (is("Water_d_bath")) {
    m.wiggle("body", 9, 6);
    m.ears(20, 6);
    m.eyes(0, "eye_closed");
    m.eyes(d - 0.1, "eye");
    // The drops have an alpha of 0 at setup; this key shows them at once and lets them fade out by
    // 80 percent of the shake.
    for (int k = 1; k <= 6; ++k) a.alpha["Wd_" + std::to_string(k)] = {{0, 1}, {d * 0.8, 0}, {d, 0}};
  } else if (is("yawn")) {
    m.mouth(d * 0.2, "open");
    m.mouth(d * 0.8, "smile");
    m.eyes(d * 0.3, "eye_closed");
    m.pose("arm_l", -150, 0.3);
    m.pose("arm_r", 150, 0.3);
    a.scale["body"] = {{0, {1, 1}}, {d / 2, {0.96, 1.06}}, {d, {1, 1}}};
  } else if (is("Nipple_sleep")) { m.show("Nipple_1", 0, "pacifier"); m.sleepy(false); }
  else if (is("Nipple_sleep_idle")) { m.show("Nipple_1", 0, "pacifier"); m.show("Zzz", 0, "zzz"); m.sleepy(true); }
  else if (is("Nipple_wakeup")) { m.show("Nipple_1", 0, "pacifier"); m.show("Nipple_1", d - 0.1, std::nullopt); m.wake(); }
  else if (is("Toy_idle")) { m.show("toy_1", 0, "toy"); m.pose("arm_r", 40); m.blink(d / 2); }
  else if (is("Toy_sleep")) { m.show("toy_1", 0, "toy"); m.sleepy(false); }
  else if (is("Toy_sleep_idle")) { m.show("toy_1", 0, "toy"); m.show("Zzz", 0, "zzz"); m.sleepy(true); }
  else if (is("Toy_wakeup")) { m.show("toy_1", 0, "toy"); m.show("toy_1", d - 0.1, std::nullopt); m.wake(); }
  else if (is("Duck_bath")) { m.wiggle("root", 5, 4); m.laugh(3); }
  else if (name.rfind("Eating_idle_", 0) == 0 || name.rfind("Eating_", 0) == 0) {
    bool idle = name.rfind("Eating_idle_", 0) == 0;
    // 12 and 7 are the lengths of the two prefixes, so what remains is the food's name as it is
    // spelled in kFoods.
    std::string food = name.substr(idle ? 12 : 7);
    m.show("Food", 0, "food_" + food);
    m.pose("arm_l", 60, 0.2);
    m.pose("arm_r", -60, 0.2);
    // Bent to the food where the feeding screen brought it.
    m.hold("head", 0, kEatingHeadDrop);
    if (idle) {
      // While waiting, the mouth keeps the smile from rest for half the time and then opens for
      // the bite.
      m.mouth(d * 0.5, "open");
    } else {
      // Eight keys alternate open and closed, which makes four chews; with a duration of 1.6 s the
      // mouth changes every 0.2 s.
      for (int i = 0; i < 8; ++i) m.mouth(i * d / 8, i % 2 ? "smile" : "open");
      m.mouth(d - 0.05, "smile");
      // The food shrinks to a fifth by 90 percent and is hidden at that same moment, so its growth
      // back to full size is not seen.
      a.scale["food"] = {{0, {1, 1}}, {d * 0.9, {0.2, 0.2}}, {d, {1, 1}}};
      m.show("Food", d * 0.9, std::nullopt);
    }
  } else if (is("Eat_full")) {
    m.pose("arm_l", 35);
    m.pose("arm_r", -35);
    m.eyes(0.1, "eye_closed");
    m.eyes(d - 0.1, "eye");
    a.scale["body"] = {{0, {1, 1}}, {d / 2, {1.08, 1.02}}, {d, {1, 1}}};
  } else if (is("Sad") || is("Fail")) {
    m.mouth(0, "sad");
    // The ears droop a little: the doctor's first spike sits low on the left one.
    m.pose("ear_l", 10, 0.3);
    m.pose("ear_r", -10, 0.3);
    m.wiggle("head", 4, 2);
    a.translate["head"] = {{0, {0, 0}}, {d / 2, {0, -10}}, {d, {0, 0}}};
  } else if (is("Thermometer")) { m.mouth(0, "o"); m.reachUp(25, 32); }
  else if (is("Injection")) { m.eyes(0, "eye_closed"); m.mouth(0, "open"); m.wiggle("body", 5, 4); m.eyes(d - 0.1, "eye"); }
  else if (is("Medicin")) { m.mouth(0, "open"); m.mouth(d * 0.5, "smile"); m.reachUp(25, 29); }
  else if (is("Water_drink")) { m.mouth(0, "open"); m.eyes(0.1, "eye_closed"); m.reachUp(35, 52); m.eyes(d - 0.1, "eye"); }
  else if (is("Run")) {
    // The legs swing in opposite phase, and first and last keys match, so the stride loops
    // smoothly. The body rises twice per cycle, once for each step.
    a.rotate["leg_l"] = {{0, 25}, {d / 2, -25}, {d, 25}};
    a.rotate["leg_r"] = {{0, -25}, {d / 2, 25}, {d, -25}};
    a.rotate["arm_l"] = {{0, -20}, {d / 2, 20}, {d, -20}};
    a.rotate["arm_r"] = {{0, -20}, {d / 2, 20}, {d, -20}};
    a.translate["body"] = {{0, {0, 0}}, {d / 4, {0, 12}}, {d / 2, {0, 0}}, {3 * d / 4, {0, 12}}, {d, {0, 0}}};
    m.ears(10, 2);
  } else if (is("Dwon")) { m.ears(30, 3); m.pose("arm_l", -150, 0.2); m.pose("arm_r", 150, 0.2); }
  else if (is("Complet")) { m.hop(0, d * 0.7, 60); m.pose("arm_l", -140, 0.2); m.pose("arm_r", 140, 0.2); m.mouth(0, "open"); }
  else throw std::runtime_error("skeleton: no motion for animation '" + name + "'");
  // Keys on timelines for parts this view lacks (faces seen from behind) are dropped.
  for (auto it = a.attach.begin(); it != a.attach.end();)
    it = r.b.hasSlot(it->first) ? std::next(it) : a.attach.erase(it);
  // Bone timelines are filtered in the same way, by bone name. erase returns the next element, so
  // the loop goes on correctly after a removal.
  for (auto* tl : {&a.rotate})
    for (auto it = tl->begin(); it != tl->end();) it = r.b.hasBone(it->first) ? std::next(it) : tl->erase(it);
  for (auto* tl : {&a.translate, &a.scale})
    for (auto it = tl->begin(); it != tl->end();) it = r.b.hasBone(it->first) ? std::next(it) : tl->erase(it);
}

}  // namespace

// Builds and writes one skeleton of the family. base names the output files and character picks
// the fur, while the slots and animations come from family, which must have its entry set.
void writeSkeleton(const Family& family, const std::string& base, int character, const std::string& dir) {
  std::string kind = family.entry->get("kind");
  View view = kind == "runner" ? View::back : View::front;
  // The runner, seen from behind at the bottom of the track, is drawn small and with its ears
  // laid back, so that the lane ahead of it stays in sight.
  double unit = kind == "popup" ? 0.3 : kind == "runner" ? 0.5 : 1.0;
  // Raises the popup's skeleton by 62 output units, which the small scale does not shrink.
  double rootY = kind == "popup" ? 62 : 0;
  Rig r(unit, palette(character), view);
  buildBones(r, rootY);
  baseSlots(r, rootY, kind == "dressup");
  // Only this kind gets the full set of props, and its spikes, leaves, red marks and bump are
  // visible at setup.
  if (kind == "bunny") careSlots(r, rootY, true, true);
  else if (kind == "dressup" || kind == "runner" || kind == "popup") careSlots(r, rootY, false, false);
  else throw std::runtime_error("skeleton family '" + family.base + "': unknown kind '" + kind + "'");
  // A slot the manifest asks for but the rig lacks stops the run here, before a file has been
  // written.
  for (const auto& s : family.slots)
    if (!r.b.hasSlot(s)) throw std::runtime_error("skeleton family '" + family.base + "': no slot '" + s + "' in the rig");
  // Repeated names are skipped while the order of first mention is kept, since Builder::anim would
  // list a second request twice.
  std::set<std::string> done;
  for (const auto& a : family.animations)
    if (done.insert(a).second) addAnimation(r, a);
  r.b.write(base, dir);
}

}  // namespace assetgen
