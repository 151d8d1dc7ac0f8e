/*
 * Helpers shared by the game's screens: they find pictures, build sprites, labels and animations
 * from them, place nodes and walk the node tree. Picture lookups try the loaded sheets first and
 * then a file of that name; what happens when both fail differs, from a blank sprite or frame to a
 * null result. Tracked sprites are counted in a small texture book, which drops the texture of its
 * least used picture when a new name needs room. Label fonts and the sound extension come from
 * zokUiGlobalData.
 */
#include "game/ui/Tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Animate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/Value.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUiGlobalData.h"

using namespace tf;

namespace {

// The frame of a picture file, or null when it does not load.
SpriteFrame* frameOfFile(const std::string& name) {
    if (name.empty() || !FileUtils::getInstance()->isFileExist(name)) return nullptr;
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    if (!texture) return nullptr;
    const Size size = texture->getContentSize();
    return SpriteFrame::createWithTexture(texture, Rect(0.f, 0.f, size.width, size.height));
}

// Null means neither source has the picture: zok_GetSpriteFrame then gives a blank frame, while
// zok_CreateAni leaves the frame out.
SpriteFrame* frameOfSheetOrFile(const std::string& name) {
    if (name.empty()) return nullptr;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name)) return frame;
    return frameOfFile(name);
}

// Each entry pairs a picture name with how often a tracked sprite was made from it.
struct TextureBook {
    std::vector<std::pair<std::string, int>> entries;
    size_t capacity = 5;
};

TextureBook& textureBook() {
    // Built on first use, so the book is ready however early another file's code asks for it.
    static TextureBook book;
    return book;
}

void removeTexture(const std::string& name) {
    // Asking first avoids creating a texture cache just to remove something from it.
    if (TextureCache::hasInstance()) TextureCache::getInstance()->removeTextureForKey(name);
}

}  // namespace

SpriteFrame* zok_GetSpriteFrame(const std::string& name) {
    if (SpriteFrame* frame = frameOfSheetOrFile(name)) return frame;
    // An empty frame instead of null, so a caller such as CPagePoint can hand the result straight
    // to a sprite.
    return SpriteFrame::createWithTexture(nullptr, Rect::ZERO);
}

Sprite* zok_CreateSprite(const std::string& name, bool track) {
    // The name is counted before the picture loads, so a full book drops an old texture before the
    // new one comes in.
    if (track) _pushToMySpriteVector(name);
    Sprite* sprite = nullptr;
    if (!name.empty()) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name)) {
            sprite = Sprite::createWithSpriteFrame(frame);
        } else if (FileUtils::getInstance()->isFileExist(name)) {
            sprite = Sprite::create(name);
        } else {
            zok_ReportMissingPicture(name, "an empty sprite stands in");
        }
    }
    // Catches an empty name, a missing picture and one that fails to load, so callers can use the
    // sprite without a null check.
    if (!sprite) sprite = Sprite::create();
    // The picture name becomes the node name, by which seekNodeByName can find the sprite.
    sprite->setName(name);
    return sprite;
}

void zok_ReportMissingPicture(const std::string& name, const char* instead) {
    // Tiles are made row after row: a missing picture is worth one line, not one a row. A file
    // that is there but does not load has had its line from the texture cache, with the reason.
    static std::set<std::string> reported;
    // The name is recorded first, so each one gets a single check and at most one line, worded by
    // whichever caller came first.
    if (reported.insert(name).second && !FileUtils::getInstance()->isFileExist(name))
        log("picture \"%s\" not found: %s", name.c_str(), instead);
}

SpriteFrame* zok_StandInFrame(const std::string& name, const Size& size, const Color4B& colour) {
    zok_ReportMissingPicture(name, "a plain stand-in takes its place");
    // Rounded to whole pixels and at least 1, so a size of zero still makes a valid image: 100.4 x
    // 0 becomes 100 x 1.
    const int width = std::max(1, static_cast<int>(std::lround(size.width)));
    const int height = std::max(1, static_cast<int>(std::lround(size.height)));
    char key[96];
    std::snprintf(key, sizeof key, "stand-in:%dx%d:%02x%02x%02x%02x:", width, height, colour.r,
                  colour.g, colour.b, colour.a);
    Texture2D* texture =
        TextureCache::getInstance()->addPlainImage(key + name, colour, width, height);
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(texture, Rect(0.f, 0.f, float(width), float(height)));
    // Named after the picture it stands for, as a sheet frame is.
    if (frame) frame->setName(name);
    return frame;
}

Size zok_PictureSize(const std::string& name, const Size& otherwise) {
    // Read once, on the first call, so the file is not opened again and the line about an empty
    // table appears at most once.
    static const ValueMap sizes = [] {
        constexpr const char* kSizes = "config/pictureSizes.plist";
        ValueMap table;
        if (FileUtils::getInstance()->isFileExist(kSizes))
            table = FileUtils::getInstance()->getValueMapFromFile(kSizes);
        if (table.empty()) log("no picture sizes in %s: stand-ins take a usual size", kSizes);
        return table;
    }();
    const auto found = sizes.find(name);
    // An unknown picture, an entry that is not a map, a missing side or a side that is not
    // positive all give the caller's size.
    if (found == sizes.end() || found->second.getType() != Value::Type::Map) return otherwise;
    const ValueMap& size = found->second.asValueMap();
    const auto width = size.find("width");
    const auto height = size.find("height");
    if (width == size.end() || height == size.end()) return otherwise;
    const Size known(float(width->second.asInt()), float(height->second.asInt()));
    return known.width > 0.f && known.height > 0.f ? known : otherwise;
}

// Unlike zok_CreateSprite this returns null when the picture is not found, and it leaves the
// texture book alone. A size with a side of zero or less keeps the picture's own size.
Scale9Sprite* zok_CreateScale9Sprite(const std::string& name, const Size& size) {
    Scale9Sprite* sprite = nullptr;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name)) {
        sprite = Scale9Sprite::createWithSpriteFrame(frame);
    } else if (!name.empty() && FileUtils::getInstance()->isFileExist(name)) {
        sprite = Scale9Sprite::create(name);
    }
    if (sprite && size.width > 0.f && size.height > 0.f) sprite->setPreferredSize(size);
    return sprite;
}

Label* zok_CreateLabel(const std::string& text) {
    zokUiGlobalData* ui = zokUiGlobalData::getInstance();
    const std::string& font = ui->getLabelFontName();
    const Color3B& color = ui->getLabelColor();
    Label* label = nullptr;
    // The font's file name picks the kind of label: .fnt is a bitmap font, .ttf a font file, and
    // anything else is taken as a system font name.
    if (font.find(".fnt") != std::string::npos) {
        label = Label::createWithBMFont(font, text);
        // Without a known native size the font is shown as drawn.
        if (label && ui->getBitmapFontBaseSize() > 0.f) {
            // A bitmap font is drawn at one size, so the wanted size is reached by scaling: 24
            // wanted from a base of 32 gives 0.75.
            label->setScale(ui->getLabelFontSize() / ui->getBitmapFontBaseSize());
        }
        if (label) label->setColor(color);
    } else {
        if (font.find(".ttf") != std::string::npos) {
            label = Label::createWithTTF(text, font, ui->getLabelFontSize());
        } else {
            label = Label::createWithSystemFont(text, font, ui->getLabelFontSize());
        }
        if (label) label->setTextColor(Color4B(color, 255));
    }
    return label;
}

// Starts at 0, so a count of 3 plays the pictures numbered 1 to 3.
Animate* zok_CreateAni(const std::string& prefix, int count, float delay, bool restore) {
    return zok_CreateAni(prefix, 0, count, delay, restore);
}

Animate* zok_CreateAni(const std::string& prefix, int start, int count, float delay, bool restore) {
    // The key holds only the prefix and the start. Count, delay and restore therefore take effect
    // when the animation is first built, and later calls with the same key reuse it.
    const std::string key = prefix + std::to_string(start);
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* animation = cache->getAnimation(key);
    if (!animation) {
        animation = Animation::create();
        // Numbering begins one after start: "run", 4 and 2 load run5.png and run6.png. A picture
        // that is not found is left out, which shortens the animation.
        for (int i = start + 1; i <= start + count; ++i) {
            if (SpriteFrame* frame = frameOfSheetOrFile(prefix + std::to_string(i) + ".png")) {
                animation->addSpriteFrame(frame);
            }
        }
        animation->setDelayPerUnit(delay);
        animation->setRestoreOriginalFrame(restore);
        cache->addAnimation(animation, key);
    }
    return Animate::create(animation);
}

static Size parentSize(const Node* parent) {
    // No parent stands for the window in the helpers that place nodes.
    return parent ? parent->getContentSize() : Director::getInstance()->getWinSize();
}

Sprite* zok_CreateTipPanel(const std::string& panel, const std::string& caption, float scale) {
    Sprite* tip = zok_CreateSprite(panel);
    Sprite* words = zok_CreateSprite(caption);
    if (scale != 1.f) {
        tip->setScale(scale);
        // The caption inherits the panel's scale, and the inverse cancels it: a panel at 2 with
        // words at 0.5 shows the words at their own size. The scale must not be zero.
        words->setScale(1.f / scale);
    }
    // The panel's unscaled content size is the right one here, since a child's position is in its
    // parent's own coordinates.
    zok_ToNodeCenter(words, tip);
    tip->addChild(words);
    return tip;
}

Sprite* zok_CreateScorePlate(zokUILabel*& label, int labelOrder) {
    Sprite* plate = zok_CreateSprite("numberbg.png");
    const Size plateSize = plate->getContentSize();
    const Size win = Director::getInstance()->getWinSize();
    // The plate's anchor lands one plate height below the top edge: 960 - 80 = 880 for a plate 80
    // high.
    plate->setPosition(win.width / 2.f, win.height - plateSize.height);
    label = zokUILabel::create("num_blue.png", 17, 25, '-');
    // The plate is returned even without its label, so callers must check the reference they
    // passed in.
    if (!label) return plate;
    label->setString("0");
    label->setPosition(plateSize.width / 2.f, plateSize.height / 2.f);
    plate->addChild(label, labelOrder);
    return plate;
}

// The label has no parent and no position yet, and is null when the character map fails, so the
// caller checks, places and adds it.
Label* zok_CreateRedScoreLabel() {
    Label* label = Label::createWithCharMap("number.png", 32, 42, '.');
    if (!label) return nullptr;
    label->setAnchorPoint({0.5f, 0.5f});
    label->setColor({255, 0, 0});
    label->setScale(0.7f);
    label->setString("0");
    return label;
}

// The parent only lends its size and the node is not added to it; the position fits once the node
// is its child.
void zok_ToNodeCenter(Node* node, Node* parent) {
    if (!node) return;
    const Size size = parentSize(parent);
    node->setPosition(size.width / 2.f, size.height / 2.f);
}

void zok_ToNodeWidthCenter(Node* node, Node* parent) {
    if (node) node->setPositionX(parentSize(parent).width / 2.f);
}

void zok_ToNodeHeightCenter(Node* node, Node* parent) {
    if (node) node->setPositionY(parentSize(parent).height / 2.f);
}

void zok_ToWinSize(Node* node) {
    if (!node) return;
    const Size content = node->getContentSize();
    // An empty node would make the division below meaningless, so it keeps its scale.
    if (content.width <= 0.f || content.height <= 0.f) return;
    // The window in design points: scenes are laid out in points, whatever the pixel density.
    const Size window = Director::getInstance()->getWinSize();
    // Each side is scaled on its own, so the node fills the window but may stretch: 320 x 320 in a
    // window of 640 x 960 gets 2 and 3.
    node->setScale(window.width / content.width, window.height / content.height);
}

unsigned zok_PlayEffect(const std::string& name, bool loop, bool) {
    std::string file = name;
    if (file.empty()) return 0;
    // A dot anywhere in the name counts as an extension, so only names without one get the
    // default.
    if (file.find('.') == std::string::npos) {
        file += zokUiGlobalData::getInstance()->getEffectExtension();
    }
    return AudioEngine::getInstance()->playEffect(file, loop, 1.f, 0.f, 1.f);
}

// Fractions of the node's size, or of the window's for a null node: 0.5 and 0.5 give the centre.
Vec2 perVec2(float fx, float fy, const Node* node) {
    return perVec2(fx, fy, parentSize(node));
}

Vec2 perVec2(float fx, float fy, const Size& size) {
    return Vec2(fx * size.width, fy * size.height);
}

std::string toStr(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

bool isVisibleInScene(const Node* node) {
    if (!node) return false;
    // One hidden ancestor hides the node. Being in a running scene is not checked, so a visible
    // node without a parent counts as visible.
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool isChinese() {
    // The engine reports one Chinese value for every region, traditional ones included.
    Application* app = Application::getInstance();
    return app && app->getCurrentLanguage() == LanguageType::CHINESE;
}

std::vector<std::string> splitString(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) return pieces;
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, from)) {
        // A piece is what stands before a separator, so "a,b," split at "," gives "a" and "b", and
        // two separators in a row give an empty piece.
        pieces.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    return pieces;
}

// Here a leading # asks for a sheet frame and other names for a file, with no fallback between the
// two. The sprite is neither named nor counted in the texture book, and it is blank when nothing
// is found.
Sprite* createSp(const std::string& name) {
    Sprite* sprite = nullptr;
    if (name.size() >= 2) {
        if (name[0] == '#') {
            if (SpriteFrame* frame =
                    SpriteFrameCache::getInstance()->getSpriteFrameByName(name.substr(1))) {
                sprite = Sprite::createWithSpriteFrame(frame);
            }
        } else if (FileUtils::getInstance()->isFileExist(name)) {
            sprite = Sprite::create(name);
        }
    }
    return sprite ? sprite : Sprite::create();
}

void operateAllSchedulerAndActions(Node* node, int flag) {
    // A node that is not running ends the walk, so its children are not visited either.
    if (!node || !node->isRunning()) return;
    // 1 pauses and 0 resumes; other values change nothing.
    if (flag == 1) {
        node->getScheduler()->pauseTarget(node);
        node->getActionManager()->pauseTarget(node);
    } else if (flag == 0) {
        node->getScheduler()->resumeTarget(node);
        node->getActionManager()->resumeTarget(node);
    }
    for (Node* child : node->getChildren()) operateAllSchedulerAndActions(child, flag);
}

Vec2 getLocationInWindow(const Node* node) {
    if (!node) return Vec2::ZERO;
    Vec2 location = node->getPosition();
    if (const Node* parent = node->getParent()) {
        // Adds up positions along the parents without applying scale or rotation. A node at (10,
        // 20) in a top parent at (100, 100), 40 x 40 with a centred anchor, gives (90, 100).
        location += getLocationInWindow(parent);
        // Scenes and layers stand on their bottom-left corner whatever their anchor says.
        if (!parent->isIgnoreAnchorPointForPosition()) {
            const Size size = parent->getContentSize();
            const Vec2 anchor = parent->getAnchorPoint();
            location -= Vec2(anchor.x * size.width, anchor.y * size.height);
        }
    }
    return location;
}

// Looks at the node itself, then goes depth first through its children, so the first match in that
// order wins when names repeat.
Node* seekNodeByName(Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (Node* child : node->getChildren()) {
        if (Node* found = seekNodeByName(child, name)) return found;
    }
    return nullptr;
}

void _setPhoneMomoryMax(int megabytes) {
    // A smaller limit drops nothing by itself; entries go one at a time as new names are pushed.
    textureBook().capacity = megabytes <= 512 ? 5 : megabytes <= 2048 ? 10 : 15;
}

void _pushToMySpriteVector(const std::string& name) {
    if (name.empty()) return;
    TextureBook& book = textureBook();
    for (auto& entry : book.entries) {
        if (entry.first == name) {
            ++entry.second;
            return;
        }
    }
    if (book.entries.size() >= book.capacity && !book.entries.empty()) {
        // The least used picture makes room.
        std::stable_sort(book.entries.begin(), book.entries.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        removeTexture(book.entries.front().first);
        book.entries.erase(book.entries.begin());
    }
    // A picture that was dropped and comes back starts again at 1.
    book.entries.emplace_back(name, 1);
}

void _clearMySpriteVector() {
    TextureBook& book = textureBook();
    // Textures go first, while the names are still there, and all counts start afresh afterwards.
    for (const auto& entry : book.entries) removeTexture(entry.first);
    book.entries.clear();
}

std::vector<std::pair<std::string, int>> _getMySpriteVector() {
    // Returns a copy, so changing it does not touch the book.
    return textureBook().entries;
}
