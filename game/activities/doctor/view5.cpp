// The doctor's screen: construction, the arming of each step and the touches every step shares
// (picking a tool up, letting it fly back).
#include "activities/doctor/view5.h"

#include <string>

#include "app/globals.h"
#include "frame/button_rule.h"
#include "frame/make_scene.h"
#include "hop/events.h"
#include "hop/label.h"
#include "hop/layer.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "kit/motion.h"
#include "kit/sounds.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;
using kit::numbered;

namespace {

// Tool i of the first row stands at x 195 + 135 (i - 1); the second row waits 500 below it.
constexpr float kPanelY = -54;
constexpr float kRowDrop = 500;
// Example: tool 6 gives column (6 - 1) % 4 = 1, so x is 195 + 135 = 330 and y is -54 - 500 = -554,
// straight below tool 2.
hop::Vec2 toolBackAt(int i) {
  const int column = (i - 1) % 4;
  return {195.0f + 135.0f * static_cast<float>(column), i <= 4 ? kPanelY : kPanelY - kRowDrop};
}

// The empty entry 0 in these tables lets them be read with the same 1-based number as the sprite
// arrays. Spots are points of the layer.
constexpr hop::Vec2 kSpotAt[] = {{}, {251, 547}, {540, 412}, {294, 217}, {227, 429}, {386, 423}, {466, 211}};
// Points in the tray's own space, since the items are its children and slide in with it.
constexpr hop::Vec2 kTrayItemAt[] = {{}, {71, 59}, {87, 33}, {118, 55}, {163, 58}, {222, 36}, {169, 35}};
// Slots and pieces are points in the popup's space; popupToLayer() turns them into layer points
// when carriedItem has to fly to one.
constexpr hop::Vec2 kBoneSlotAt[] = {{}, {551, 751}, {508, 653}, {237, 755}, {287, 652}};
constexpr hop::Vec2 kBonePieceAt[] = {{}, {231, 473}, {198, 310}, {478, 456}, {547, 309}};

constexpr hop::Vec2 kHeadDrop{387, 571};
constexpr hop::Vec2 kChestDrop{404, 240};
constexpr hop::Vec2 kMouthDrop{385, 363};
constexpr hop::Vec2 kArmDrop{443, 293};
constexpr hop::Vec2 kSwallowDrop{383, 373};

// Where the tweezers wait with their load, and the scanner once it has dropped in.
constexpr hop::Vec2 kTweezersWaitAt{412, 540};
// Matches where the tap brings the scanner: it starts at y 1339 and tapScanner() moves it by
// -1200, which is 139. A scanner let go early therefore returns to the place it dropped to.
constexpr hop::Vec2 kScannerWaitAt{610, 139};
}  // namespace

hop::Scene* View5::createScene() { return makeScreenScene<View5>(); }

bool View5::createContent() {
  ointmentFade = 1.0f;

  background = Gen.GetSprite(this, 1, "ZNV_280721_V5BG.png", {384, 512});

  character = Gen.GetSkeletonAnimation(this, 1, rig::characterSkeleton(CHARACTER_NO), {385, 108}, "Sad");
  // The spikes, leaves, red marks and the bump stay: the treatments take them away.
  for (int n = 1; n <= 6; ++n) rig::hideSlot(character, numbered("S_%d", n));
  for (int n = 1; n <= kSpikeCount; ++n) rig::hideSlot(character, numbered("Ointment_%d", n));

  for (int i = 1; i <= kToolCount; ++i) {
    toolBacks[i] = Gen.GetSprite(this, 1, "ZNV_280721_V2ToolBck.png", toolBackAt(i));
    // The icon is a child of its back, so it stays centred on it wherever the back moves, and it
    // can be hidden without hiding the back.
    toolIcons[i] = Gen.GetSprite(toolBacks[i], 1, numbered("ZNV_280721_V5Tool%d.png", i), Gen.GetCenter(toolBacks[i]));
  }

  for (int n = 1; n <= kSpotCount; ++n) {
    bodySpots[n] = Gen.GetSprite(this, 1, "CloseNormal.png", kSpotAt[n]);
    // A spot is never drawn, but its opacity still carries its state: firstSpot() below reads it
    // to choose which spot a hint points at.
    bodySpots[n]->setVisible(false);
    bodySpots[n]->setHitArea(true);
  }

  // Starts off the left edge; the move by 500 below brings it to x 130.
  tray = Gen.GetSprite(this, 1, "ZNV_280721_V5Tray.png", {-370, 173});
  for (int n = 1; n <= kSpotCount; ++n) {
    const char* picture = n <= kSpikeCount ? "ZNV_280721_V5TraySpike.png" : "ZNV_280721_V5TrayLeaf.png";
    trayItems[n] = Gen.GetSprite(tray, 1, picture, kTrayItemAt[n]);
    trayItems[n]->setVisible(false);
  }
  tray->run(act::moveBy(0.5f, {500, 0}).ease(hop::Ease::backOut));

  toolsInHand[1] = Gen.GetSprite(this, 1, "ZNV_280721_V5UTool1.png", frame::kParked);
  // A tool's position is its anchor point, so the anchor decides where the finger holds the
  // picture. kTweezersTip and the other tip offsets are measured from there, so changing an anchor
  // means measuring its offset again.
  toolsInHand[1]->setAnchorPoint({0.85f, 0.42f});
  toolsInHand[2] = Gen.GetSprite(this, 1, "ZNV_280721_V5UTool2.png", frame::kParked);
  // Unlike the other tools, the scanner waits above the screen instead of at kParked: tapScanner()
  // moves it by a relative distance, so this height decides where it lands.
  toolsInHand[3] = Gen.GetSprite(this, 1, "ZNV_280721_V5UTool3.png", {610, 1339});
  toolsInHand[3]->setAnchorPoint({0.46f, 0.09f});
  toolsInHand[4] = Gen.GetSprite(this, 1, "ZNV_280721_V5UTool4.png", frame::kParked);
  toolsInHand[4]->setRotation(-30);
  toolsInHand[4]->setAnchorPoint({0.52f, 0.19f});
  // The cap is a child of the tube, so its position and rotation are relative to the tube, which
  // is itself turned by -30.
  tubeCap = Gen.GetSprite(toolsInHand[4], 1, "ZNV_280721_V5UTool4C.png", {32, 157});
  tubeCap->setRotation(160);
  toolsInHand[5] = Gen.GetSprite(this, 1, "ZNV_280721_V5UTool5.png", frame::kParked);
  toolsInHand[5]->setRotation(-30);
  toolsInHand[5]->setAnchorPoint({0.53f, 0.34f});
  thermometerLabel = Gen.createLabel(toolsInHand[5], "0", "fonts/Marker Felt.ttf", {18, 64}, 12, {0, 0, 0}, 1);
  thermometerLabel->setRotation(90);
  toolsInHand[6] = Gen.GetSprite(this, 1, "ZNV_280721_V5UTool6A1.png", frame::kParked);
  toolsInHand[6]->setRotation(-60);
  toolsInHand[7] = Gen.GetSprite(this, 1, "ZNV_280721_V5UTool7.png", frame::kParked);
  toolsInHand[8] = Gen.GetSprite(this, 1, "ZNV_280721_V5UTool8B.png", frame::kParked);
  // Water and front are children of the glass picture, so moving toolsInHand[8] carries the whole
  // glass while the water remains a sprite of its own.
  glassWater = Gen.GetSprite(toolsInHand[8], 1, "ZNV_280721_V5UTool8A1.png", Gen.GetCenter(toolsInHand[8]));
  glassFront = Gen.GetSprite(toolsInHand[8], 1, "ZNV_280721_V5UTool8U.png", Gen.GetCenter(toolsInHand[8]));

  dimmer = Gen.GetSprite(this, 1, "BlackBg.png", {384, 512});
  // Kept at opacity 0 until scan() fades it in; placeBone() fades it out again after the last
  // bone.
  dimmer->setOpacity(0);

  xrayPopup = hop::Layer::create();
  // The whole puzzle hangs on this layer, so scaling it from 0 to 1 and back opens and closes
  // everything at once.
  xrayPopup->setScale(0);
  addChild(xrayPopup);
  popupFrame = Gen.GetSprite(xrayPopup, 1, "ZNV_280721_V5Popup.png", {384, 512});
  boneBoard = Gen.GetSprite(xrayPopup, 1, "ZNV_280721_V5BoneBck.png", {384, 692});
  for (int n = 1; n <= kBoneCount; ++n) {
    boneSlots[n] = Gen.GetSprite(xrayPopup, 1, numbered("ZNV_280721_V5UBone%d.png", n), kBoneSlotAt[n]);
    // Visibility doubles as the record of a placed piece: placeBone() shows the slot, and
    // firstLoose() looks for slots still hidden.
    boneSlots[n]->setVisible(false);
  }
  for (int n = 1; n <= kBoneCount; ++n) {
    bonePieces[n] = Gen.GetSprite(xrayPopup, 1, numbered("ZNV_280721_V5PBone%d.png", n), kBonePieceAt[n]);
    bonePieces[n]->setTag(0);
  }

  // Has no picture until pickUpBone() gives it one. It belongs to the layer, not the popup, so it
  // can take the finger's position without conversion.
  carriedItem = Gen.GetSprite(this);
  return true;
}

void View5::topBarCreated() {
  // Must run after createContent(): the tool entries, drop targets and step table below copy the
  // sprite pointers made there, and would otherwise keep null ones.
  rubMarker = closeMarkers[0];
  dropMarker = closeMarkers[1];
  tools.tools.resize(kToolCount + 1);
  for (int i = 1; i <= kToolCount; ++i) tools[i] = {.back = toolBacks[i], .icon = toolIcons[i], .inHand = toolsInHand[i]};
  // The five drop targets can share one pair of markers because a single tool is in the hand at a
  // time, and arming a step moves dropMarker to that step's place.
  iceBagDrop = {.carried = toolsInHand[2], .marker = rubMarker, .target = dropMarker, .markerBox = false};
  thermometerDrop = {.carried = toolsInHand[5], .marker = rubMarker, .target = dropMarker, .markerOffset = kThermometerTip};
  syringeDrop = {.carried = toolsInHand[6], .marker = rubMarker, .target = dropMarker, .markerBox = false,
                 .markerOffset = kThermometerTip};
  tabletDrop = {.carried = toolsInHand[7], .marker = rubMarker, .target = dropMarker, .markerBox = false};
  glassDrop = {.carried = toolsInHand[8], .marker = rubMarker, .target = dropMarker, .markerBox = false};

  using kit::moveHint, kit::node, kit::tapHint;
  // The first spot at `state` among from..to: a spike or leaf still in, a wound still waiting.
  auto firstSpot = [this](int from, int to, int state) -> kit::NodeLookup {
    // The search runs when the lookup is called, not when the table is built, so a hint follows
    // the progress made. With spots 1 and 2 plucked (254) and 3 untouched (255), the tweezers'
    // lookup gives spot 3. For the ointment, kArmed on a spot means a plucked wound, not something
    // to pick up.
    return [this, from, to, state]() -> const hop::Node* {
      for (int n = from; n <= to; ++n)
        if (bodySpots[n]->opacity() == state) return bodySpots[n];
      return nullptr;
    };
  };
  // The lowest-numbered piece not yet in place, and its outline.
  auto firstLoose = [this](bool outline) -> kit::NodeLookup {
    // Goes by the slot's visibility, which changes when the piece has landed; its tag is already 1
    // when the flight starts.
    return [this, outline]() -> const hop::Node* {
      for (int n = 1; n <= kBoneCount; ++n)
        if (!boneSlots[n]->isVisible()) return outline ? boneSlots[n] : bonePieces[n];
      return nullptr;
    };
  };
  // Returns a function that arms the sprite when the step table runs it. Nothing is armed while
  // the table is being filled.
  auto arm = [](hop::Sprite* s) { return [s] { s->setOpacity(kArmed); }; };
  // Arms it and moves the drop area to where the step works.
  auto armAt = [this](hop::Sprite* s, hop::Vec2 drop) {
    return [this, s, drop] {
      s->setOpacity(kArmed);
      dropMarker->setPosition(drop);
    };
  };
  // The tweezers, the ointment and the thermometer work at their tips: their hints bring the tip,
  // not the finger, onto the spot.
  steps = {{
      {kTweezers, arm(toolBacks[1]), moveHint(node(toolBacks[1]), firstSpot(1, kSpotCount, kIdle), kTweezersTip)},
      {kTweezersWaiting, arm(toolsInHand[1]), moveHint(node(toolsInHand[1]), node(tray), kTweezersTip)},
      {kIceBag, armAt(toolBacks[2], kHeadDrop), moveHint(node(toolBacks[2]), node(dropMarker))},
      {kTapScanner, armAt(toolBacks[3], kChestDrop), tapHint(node(toolBacks[3]))},
      {kBringScanner, armAt(toolsInHand[3], kChestDrop), moveHint(node(toolsInHand[3]), node(dropMarker))},
      // Placed pieces are armed too: their tag keeps them from being taken again.
      {kBonePuzzle,
       [this] {
         dropMarker->setPosition(kChestDrop);
         // Needed on every arming, not just the first: pickUpBone() leaves a piece at kUsed, so
         // one that flew back could not be taken again without this.
         for (int n = 1; n <= kBoneCount; ++n) bonePieces[n]->setOpacity(kArmed);
       },
       moveHint(firstLoose(false), firstLoose(true))},
      {kOintment, armAt(toolBacks[4], kHeadDrop), moveHint(node(toolBacks[4]), firstSpot(1, kSpikeCount, kArmed), kNozzle)},
      {kThermometer, armAt(toolBacks[5], kMouthDrop), moveHint(node(toolBacks[5]), node(dropMarker), kThermometerTip)},
      {kInjection, armAt(toolBacks[6], kArmDrop), moveHint(node(toolBacks[6]), node(dropMarker))},
      {kTablet, armAt(toolBacks[7], kSwallowDrop), moveHint(node(toolBacks[7]), node(dropMarker))},
      {kWater, armAt(toolBacks[8], kSwallowDrop), moveHint(node(toolBacks[8]), node(dropMarker))},
  }};
  taskStep = kTweezers;
}

// --- arming ------------------------------------------------------------------------------------

void View5::AllTouchSet() {
  LevelLayer::AllTouchSet();
  // Also runs when a step is repeated. A tool that was picked up is at kUsed, and this is what
  // makes it available again after it was let go.
  steps.arm(this, taskStep);
}

// --- touch began -------------------------------------------------------------------------------

bool View5::onTouchBegan(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  if (handleTopBarTouch(p)) return true;
  // The top bar is asked first, so it still answers while the level is locked. A locked touch is
  // claimed but sets no active flag.
  if (touchLocked) return true;

  // Exactly 254 counts, so both idle (255) and used (253) sprites refuse the touch. The box is in
  // the space of the sprite's parent, which suits children of the layer but not the bone pieces.
  auto armedAt = [p](const hop::Sprite* s) { return s->opacity() == kArmed && s->boundingBox().containsPoint(p); };
  if (armedAt(toolBacks[1])) {
    pickUpTool(kTweezerTool, p);
  } else if (armedAt(toolsInHand[1])) {
    takeWaitingTool(kTweezerTool, p);
  } else if (armedAt(toolBacks[2])) {
    pickUpTool(kIceBagTool, p);
  } else if (armedAt(toolBacks[3])) {
    tapScanner();
  } else if (armedAt(toolsInHand[3])) {
    takeWaitingTool(kScannerTool, p);
  } else {
    for (int tool = kOintmentTool; tool <= kGlassTool; ++tool) {
      if (!armedAt(toolBacks[tool])) continue;
      pickUpTool(tool, p);
      return true;
    }
    // The pieces' boxes are in the popup's space, so the finger's point goes through world space
    // into it. pickUpBone() still gets the layer point p, because carriedItem lives on the layer.
    const hop::Vec2 inPopup = xrayPopup->convertToNodeSpace(convertToWorldSpace(p));
    // Picking up a piece locks touches through startAction(), which ends the loop; where two
    // pieces overlap, the lower number wins and one is taken.
    for (int n = 1; n <= kBoneCount && !touchLocked; ++n) {
      hop::Sprite* piece = bonePieces[n];
      if (piece->opacity() == kArmed && piece->tag() == 0 && piece->boundingBox().containsPoint(inPopup))
        pickUpBone(n, p);
    }
  }
  return true;
}

void View5::pickUpTool(int tool, hop::Vec2 p) {
  startAction();
  tools[tool].pickUp(p, kUsed);
  // From here onTouchMoved() sends the finger to this tool. The flags skip index 4, which belongs
  // to the bone piece: tool 4 uses flag 5 and tool 8 uses flag 9.
  toolActive(tool) = true;
}

void View5::takeWaitingTool(int tool, hop::Vec2 p) {
  startAction();
  kit::playGated(frame::kTapButtonSound);
  hop::Sprite* inHand = toolsInHand[tool];
  // The scanner may still be dropping in: the finger takes over from its move.
  inHand->stopAllActions();
  // Waiting tools are armed through the picture in hand, not the panel back, so that picture is
  // what has to leave kArmed.
  inHand->setOpacity(kUsed);
  inHand->setPosition(p);
  toolActive(tool) = true;
}

// --- touch moved -------------------------------------------------------------------------------

void View5::onTouchMoved(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  // One flag is set at a time, so the order of the tests does not matter. A handler that reaches
  // its target clears its flag, and further moves of the same finger then do nothing.
  if (toolActive(kTweezerTool))
    moveTweezers(p);
  else if (toolActive(kIceBagTool))
    moveIceBag(p);
  else if (toolActive(kScannerTool))
    moveScanner(p);
  else if (boneActive())
    moveBone(p);
  else if (toolActive(kOintmentTool))
    moveOintment(p);
  else if (toolActive(kThermometerTool))
    moveThermometer(p);
  else if (toolActive(kSyringeTool))
    moveSyringe(p);
  else if (toolActive(kTabletTool))
    moveTablet(p);
  else if (toolActive(kGlassTool))
    moveGlass(p);
}

// --- touch ended -------------------------------------------------------------------------------

void View5::onTouchEnded(hop::Touch&) {
  if (toolActive(kTweezerTool)) {
    toolActive(kTweezerTool) = false;
    // With a load, the next step arms the tweezers themselves; without one they go home and the
    // panel back is armed again.
    if (holdingItem == 1) {
      // Holding a spike or a leaf, the tweezers wait beside the bunny with their load.
      toolsInHand[1]->run(act::moveTo(0.5f, kTweezersWaitAt));
      taskStep = kTweezersWaiting;
    } else {
      returnTool(kTweezerTool);
      taskStep = kTweezers;
    }
  } else if (toolActive(kIceBagTool)) {
    returnTool(kIceBagTool);
    taskStep = kIceBag;
  } else if (toolActive(kScannerTool)) {
    toolActive(kScannerTool) = false;
    // The scanner stays out instead of returning to the panel, so kBringScanner is armed again and
    // the tap is not repeated.
    toolsInHand[3]->run(act::moveTo(0.5f, kScannerWaitAt));
    taskStep = kBringScanner;
  } else if (boneActive()) {
    boneActive() = false;
    hop::Sprite* piece = bonePieces[carriedNumber];
    // The real piece stays hidden until the copy has landed, so the bone is never seen twice. The
    // pointer is captured because the callback runs half a second later.
    carriedItem->run(kit::flyBackAndPark(popupToLayer(piece->position()), 0.5f, [piece] { piece->setVisible(true); }));
    taskStep = kBonePuzzle;
  } else {
    int tool = kOintmentTool;
    while (tool <= kGlassTool && !toolActive(tool)) ++tool;
    // No flag is set if the tool already reached its target or nothing was picked up. Leaving here
    // keeps taskStep and the arming scheduled by the finished action untouched.
    if (tool > kGlassTool) return;
    returnTool(tool);
    // Relies on tools 5 to 8 and their steps being in the same order. The tablet, tool 7, gives 7
    // + (7 - 5) = 9, which is kTablet.
    taskStep = tool == kOintmentTool ? kOintment : kThermometer + (tool - kThermometerTool);
  }
  // Slightly longer than the 0.5 s flights above, so the thing let go has arrived before it can be
  // taken again.
  scheduleAllTouchSet(0.6f);
}

void View5::returnTool(int tool) {
  // Cleared before the flight, so a finger move cannot drag the tool away from its way home.
  toolActive(tool) = false;
  tools[tool].flyBack(toolBacks[tool]->position(), 0.5f);
}

// --- helpers -----------------------------------------------------------------------------------

hop::act::Action View5::toolHome(int tool, std::function<void()> then) {
  // The back's position is read when this step of the sequence runs, not when the sequence is
  // built, so a back that has moved meanwhile is still met.
  return act::call([this, tool, then = std::move(then)] { tools[tool].flyBack(toolBacks[tool]->position(), 0.5f, then); });
}

void View5::nextStep(int step, float delay) {
  // The arming reads taskStep when the delay runs out, so callers choose a delay that covers their
  // animation: scan() passes 0.9 for a popup that is open after 0.3 + 0.5 s.
  taskStep = step;
  scheduleAllTouchSet(delay);
}

// Converts points, not sizes. moveBone() converts a box's corner and keeps its width and height,
// which holds while the popup is open at scale 1.
hop::Vec2 View5::popupToLayer(hop::Vec2 p) const { return convertToNodeSpace(xrayPopup->convertToWorldSpace(p)); }
