#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace tf {
class Animate;
class Label;
class Node;
class Scale9Sprite;
class Sprite;
class SpriteFrame;
}  // namespace tf

class zokUILabel;

// Small helpers every screen uses to make sprites, labels, animations and sounds from resource
// names and to place nodes.

// The sheet frame of that name, else the frame of the picture file, else an empty sprite's frame.
tf::SpriteFrame* zok_GetSpriteFrame(const std::string& name);
// A sprite from the sheet frame or the picture file of that name, else an empty sprite; never
// null. Its node name is `name`. With `track` the picture is counted in the texture book.
tf::Sprite* zok_CreateSprite(const std::string& name, bool track = false);
// Logs that the picture `name` is missing and what the screen does instead: one line per name
// for the whole run, however many places find it missing (none for a file that is there but
// does not load: the texture cache has said why).
void zok_ReportMissingPicture(const std::string& name, const char* instead);
// A plain picture of `size` and `colour` standing in for the picture `name` when that one is
// missing or does not load, so that a screen that cannot do without it stays playable; one log
// line per name. Shared for each name, size and colour.
tf::SpriteFrame* zok_StandInFrame(const std::string& name, const tf::Size& size,
                                  const tf::Color4B& colour);
// The size the picture `name` has in a whole install ("config/pictureSizes.plist"), or
// `otherwise` when the table does not know it.
tf::Size zok_PictureSize(const std::string& name, const tf::Size& otherwise);
// A nine-slice sprite of the frame or file; a size with both sides above 0 becomes its size.
// Null when neither loads.
tf::Scale9Sprite* zok_CreateScale9Sprite(const std::string& name,
                                         const tf::Size& size = tf::Size::ZERO);
// A label in the kit's current font, size and colour.
tf::Label* zok_CreateLabel(const std::string& text);
tf::Animate* zok_CreateAni(const std::string& prefix, int count, float delay, bool restore);
// Frames "<prefix><i>.png" for i = start + 1 ... start + count, cached under prefix + start.
tf::Animate* zok_CreateAni(const std::string& prefix, int start, int count, float delay,
                           bool restore);

// A tip panel: the picture `panel` at `scale` with the picture `caption` at its centre, shown
// at its own size. The caller places and adds it.
tf::Sprite* zok_CreateTipPanel(const std::string& panel, const std::string& caption,
                               float scale = 1.f);
// The score plate "numberbg.png" at the top middle of the window (its centre one plate height
// below the top) with, at its centre at `labelOrder`, `label`: a blue digit label showing "0",
// or nullptr when that cannot be made. The caller adds the plate.
tf::Sprite* zok_CreateScorePlate(zokUILabel*& label, int labelOrder);
// Red score digits ("number.png") at 0.7 scale showing "0", anchored at their middle; nullptr
// when the font cannot be made.
tf::Label* zok_CreateRedScoreLabel();

// Centre of parent's content, or of the window when parent is null.
void zok_ToNodeCenter(tf::Node* node, tf::Node* parent = nullptr);
void zok_ToNodeWidthCenter(tf::Node* node, tf::Node* parent = nullptr);
void zok_ToNodeHeightCenter(tf::Node* node, tf::Node* parent = nullptr);
// Scales the node so that its content fills the window.
void zok_ToWinSize(tf::Node* node);
// Plays a sound effect; a name without "." gets the kit's effect extension. The last flag is
// kept for callers and has no effect.
unsigned zok_PlayEffect(const std::string& name, bool loop = false, bool unused = false);

// (fx * width, fy * height) of node's content, or of the window when node is null.
tf::Vec2 perVec2(float fx, float fy, const tf::Node* node = nullptr);
tf::Vec2 perVec2(float fx, float fy, const tf::Size& size);

std::string toStr(int n);
// The node exists and it and all its ancestors are visible.
bool isVisibleInScene(const tf::Node* node);
bool isChinese();
// The pieces that are each followed by the separator; text after the last one is dropped.
std::vector<std::string> splitString(const std::string& text, const std::string& separator);
// "#frame" gives a sheet frame, other names a picture file; a name shorter than 2 characters or
// one that does not load gives an empty sprite.
tf::Sprite* createSp(const std::string& name);
// Flag 1 pauses, 0 resumes the timers and actions of a running node and all its descendants.
void operateAllSchedulerAndActions(tf::Node* node, int flag);
// Position summed up the parents, each minus its anchor offset; no scale or rotation.
tf::Vec2 getLocationInWindow(const tf::Node* node);
// Depth-first search of node and its descendants.
tf::Node* seekNodeByName(tf::Node* node, const std::string& name);

// Texture book: the pictures counted by zok_CreateSprite(name, true). Past the capacity the least
// used one is dropped from the texture cache.
void _setPhoneMomoryMax(int megabytes);
void _pushToMySpriteVector(const std::string& name);
void _clearMySpriteVector();
// The names counted now, in book order.
std::vector<std::pair<std::string, int>> _getMySpriteVector();
