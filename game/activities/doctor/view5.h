#pragma once
// Level 5, the doctor: the bunny sits sad in the doctor's room and the child treats it in a fixed
// order with eight tools. The tweezers pull three spikes and three leaves out of its body and lay
// each on a tray, the ice bag goes on its head, the x-ray scanner opens a bone puzzle, the ointment
// goes on the three spike wounds; then the panel shows its second row: the thermometer, the
// syringe, the tablet and a glass of water. A hand hint always shows the next action; after the
// water the celebration plays and Next leads to the level-complete screen for level 6.
//
// Opacity is the state of everything that can be picked up or tapped (tool backgrounds, tools in
// hand, bone pieces): 255 idle, 254 armed, 253 in use or used up. The body spots are 255 while the
// spike or leaf is in the body, 254 once plucked, 252 once a spike wound has its ointment.
//
// Arrays are numbered as the tools and pieces are: entry 0 is unused.
//
// view5.cpp builds the screen, arms each step (AllTouchSet) and holds the touches every step
// shares; view5_skin.cpp the tweezers, ice bag and ointment; view5_xray.cpp the scanner and the
// bone puzzle; view5_cure.cpp the thermometer, syringe, tablet, water and the completion.
#include <functional>

#include "frame/level_layer.h"
#include "hop/actions.h"
#include "hop/math.h"
#include "kit/drag_target.h"
#include "kit/step_table.h"
#include "kit/tool_panel.h"

namespace hop {
class Label;
class Layer;
class Scene;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace hop

class View5 final : public LevelLayer {
 public:
  static hop::Scene* createScene();
  const char* typeName() const override { return "View5"; }

  // Clears touchLocked, arms exactly one thing for taskStep and shows its hint. Scheduled once
  // after every action; never called while a tool is in the hand.
  void AllTouchSet() override;

  bool onTouchBegan(hop::Touch& touch) override;
  void onTouchMoved(hop::Touch& touch) override;
  void onTouchEnded(hop::Touch& touch) override;

  // The steps, in the order taskStep runs through them.
  enum Step {
    kTweezers = 0,
    kTweezersWaiting,
    kIceBag,
    kTapScanner,
    kBringScanner,
    kBonePuzzle,
    kOintment,
    kThermometer,
    kInjection,
    kTablet,
    kWater,
  };
  // The tools, as numbered in the panel.
  enum Tool {
    kTweezerTool = 1,
    kIceBagTool,
    kScannerTool,
    kOintmentTool,
    kThermometerTool,
    kSyringeTool,
    kTabletTool,
    kGlassTool,
  };

  static constexpr int kIdle = 255;
  static constexpr int kArmed = 254;
  static constexpr int kUsed = 253;
  static constexpr int kOintmentOn = 252;
  static constexpr int kToolCount = 8;
  static constexpr int kSpotCount = 6;   // 1-3 spikes, 4-6 leaves
  static constexpr int kSpikeCount = 3;
  static constexpr int kBoneCount = 4;
  static constexpr int kThermometerTop = 104;

  // Where each tool works, from the finger: the tip of the tweezers, the nozzle of the tube, the
  // tip of the thermometer. The others work with their own pictures.
  static constexpr hop::Vec2 kTweezersTip{-224, 3};
  static constexpr hop::Vec2 kNozzle{-45, 125};
  static constexpr hop::Vec2 kThermometerTip{-65, 107};

  hop::Sprite* toolBacks[10] = {};
  hop::Sprite* toolIcons[10] = {};
  hop::Sprite* toolsInHand[10] = {};
  hop::Sprite* bodySpots[10] = {};
  hop::Sprite* tray = nullptr;
  hop::Sprite* trayItems[10] = {};
  hop::Sprite* dimmer = nullptr;
  hop::Sprite* carriedItem = nullptr;  // the bone piece being dragged
  hop::Sprite* tubeCap = nullptr;
  hop::Sprite* glassFront = nullptr;
  hop::Sprite* glassWater = nullptr;
  hop::Layer* xrayPopup = nullptr;     // scale 0 while closed
  hop::Sprite* popupFrame = nullptr;
  hop::Sprite* bonePieces[10] = {};    // tag 0 while loose, 1 once placed
  hop::Sprite* boneSlots[10] = {};     // hidden until placed
  hop::Sprite* boneBoard = nullptr;
  hop::SkeletonNode* character = nullptr;
  hop::Label* thermometerLabel = nullptr;
  hop::Sprite* dropMarker = nullptr;   // target area of the current step (closeMarkers[1])
  hop::Sprite* rubMarker = nullptr;    // working point of the tool in hand (closeMarkers[0])
  float ointmentFade = 1.0f;           // alpha of the ointment and the red marks while they fade
  int holdingItem = 0;                 // 1 while the tweezers hold a spike or a leaf
  int heldSpot = 0;                    // the spot (1-6) whose spike or leaf they hold
  int doneCount = 0;                   // pieces finished in the current step; the thermometer's count
  int carriedNumber = 0;               // the bone piece (1-4) being dragged
  // What follows the finger, in this order: 1-3 tools 1-3, 4 a bone piece, 5-9 tools 4-8.
  bool activeFlags[10] = {};
  int taskStep = kTweezers;
  int thermometerSoundId = 0;

  bool& toolActive(int tool) { return activeFlags[tool <= 3 ? tool : tool + 1]; }
  const bool& toolActive(int tool) const { return activeFlags[tool <= 3 ? tool : tool + 1]; }
  bool& boneActive() { return activeFlags[4]; }

 private:
  bool createContent() override;
  void topBarCreated() override;
  float firstUnlockDelay() const override { return 0.5f; }

  // The panel's tools 1 to 8 (entry 0 unused), the arming table, and the tools that are simply
  // carried onto the drop area.
  kit::ToolPanel tools;
  kit::StepTable steps;
  kit::DragTarget iceBagDrop, thermometerDrop, syringeDrop, tabletDrop, glassDrop;

  // Touch began: the pick-up every tool shares, and the two taps of their own.
  void pickUpTool(int tool, hop::Vec2 p);
  void takeWaitingTool(int tool, hop::Vec2 p);
  void tapScanner();
  void pickUpBone(int n, hop::Vec2 p);

  // Touch moved, per tool (each moves the tool in hand first, then looks at its working point).
  void moveTweezers(hop::Vec2 p);
  void moveIceBag(hop::Vec2 p);
  void moveScanner(hop::Vec2 p);
  void moveBone(hop::Vec2 p);
  void moveOintment(hop::Vec2 p);
  void moveThermometer(hop::Vec2 p);
  void moveSyringe(hop::Vec2 p);
  void moveTablet(hop::Vec2 p);
  void moveGlass(hop::Vec2 p);

  void deliverToTray();
  void fadeOintment();
  void swapPanelRows();
  void scan();
  void placeBone(int n);
  void complete();

  // Touch ended: the tool flies over 0.5 s to its background, is parked and its icon comes back.
  void returnTool(int tool);
  // As the last step of the tool's own sequence: it flies back to its background after its
  // treatment, is parked, its icon comes back and `then` runs.
  hop::act::Action toolHome(int tool, std::function<void()> then);
  // The step is done: taskStep moves on and is armed after `delay`.
  void nextStep(int step, float delay);
  // A point of the x-ray popup in the layer's space.
  hop::Vec2 popupToLayer(hop::Vec2 p) const;
};
