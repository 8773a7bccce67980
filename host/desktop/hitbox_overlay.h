#pragma once
// --hitboxes: a thin outline around every hit area of the running scene (nodes marked with
// hop::Node::setHitArea, drawn or not), over the game and under the host's ads, so that a level's
// markers and targets can be checked in a window or a screenshot. It only draws: the game, its
// trace and its input are the same with or without it.
namespace hop {
class DrawContext;
class Node;
}  // namespace hop

// Outlines the hit areas under `root` in world coordinates.
void drawHitboxes(hop::DrawContext& dc, const hop::Node& root);
