/*
 * Implements the tree that scenes are built from: ownership of children, inherited colour and
 * opacity, transforms, and the enter and exit lifecycle. A parent retains its children, while
 * m_parent is a plain back pointer cleared on detaching. onEnter() and onExit() travel down the
 * tree and switch m_running, which decides whether new children are entered, whether new timers
 * and actions start paused, and whether a physics body joins the scene's world. Timers, actions
 * and listeners live in the Director's managers, keyed by node. Each visit() sorts the children if
 * needed and passes the accumulated transform down.
 */
#include "engine/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace tf {

namespace {

// Shared by all nodes so that arrival order is global, like the order of addChild calls.
uint64_t g_nextArrival = 1;

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.f;

const std::string kUpdateKey = "__update";

// Calls `f` on every child, tolerating children that leave the list during the call.
template <class F>
void forEachChild(const std::vector<Node*>& children, F&& f) {
    // The list is read afresh by index because callbacks may append to it and reallocate its
    // storage. If the child at index 1 removes itself, its successor slides into index 1, so `i`
    // stays. The comparison does not dereference `child`, which may be gone by then.
    for (size_t i = 0; i < children.size();) {
        Node* child = children[i];
        f(child);
        if (i < children.size() && children[i] == child) ++i;
    }
}

}  // namespace

Node* Node::create() {
    return createWith(new Node(), [](Node* node) { return node->init(); });
}

Node::Node() = default;

Node::~Node() {
    // The body can outlive the node through other references, so it leaves its world and loses its
    // back pointer here.
    if (m_physicsBody) {
        if (PhysicsWorld* world = m_physicsBody->getWorld()) world->removeBody(m_physicsBody);
        m_physicsBody->m_node = nullptr;
    }
    // The managers are reached through Director::getInstance(), so this is skipped when a node
    // dies after the Director. Otherwise entries keyed by this address have to go, among them the
    // update callback, which captures `this`.
    if (Director::hasInstance()) {
        getActionManager()->forgetTarget(this);
        getScheduler()->unscheduleAllForTarget(this);
        getEventDispatcher()->removeEventListenersForTarget(this);
    }
    // Children held elsewhere survive as parentless nodes. No exit callbacks run here; those
    // belong to detachChild().
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    if (m_userObject) m_userObject->release();
}

bool Node::init() {
    return true;
}

Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}
ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}
EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

// --- children ------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z-order the child already has. A null child gets 0 here only so that the call
    // reaches canAdopt(), which logs it.
    addChild(child, child ? child->m_localZOrder : 0);
}

bool Node::canAdopt(const Node* child) const {
    if (!child) {
        log("addChild() without a child");
        return false;
    }
    if (child->m_parent) {
        log("addChild() of a %s that already has a parent", child->getTypeName().c_str());
        return false;
    }
    if (child == this) {
        log("addChild() of a node to itself");
        return false;
    }
    return true;
}

// The other overloads end up here. The child is linked first, then takes the inherited opacity and
// colour, and only then enters, so its onEnter() can already use its parent, its scene and its
// displayed values.
void Node::addChild(Node* child, int localZOrder) {
    if (!canAdopt(child)) return;
    insertChild(child, localZOrder);
    if (m_cascadeOpacity) child->updateDisplayedOpacity(m_displayedOpacity);
    if (m_cascadeColor) child->updateDisplayedColor(m_displayedColor);
    // While this node is still entering its children, m_running is false, so a child added then is
    // not entered here; the loop in onEnter() reaches it at the end of the list.
    if (m_running) {
        child->onEnter();
        if (m_transitionFinished) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // A child that cannot be added keeps its tag: it may belong to another parent.
    if (!canAdopt(child)) return;
    child->m_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(child)) return;
    child->m_name = name;
    addChild(child, localZOrder);
}

// Expects a child that passed canAdopt(). The retain() is the parent's reference, given back in
// detachChild() or the destructor. Sorting waits until sortAllChildren().
void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = g_nextArrival++;
    m_children.push_back(child);
    m_reorderDirty = true;
}

// With duplicate tags the first in current list order wins, and sorting can change that order.
// INVALID_TAG matches the first child that was never tagged.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_children)
        if (child->m_name == name) return child;
    return nullptr;
}

// Looks only at the topmost ancestor, so a subtree not attached to a scene gives nullptr, and a
// Scene asked directly gives itself.
Scene* Node::getScene() const {
    const Node* root = this;
    while (root->m_parent) root = root->m_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

// The parent's reference is dropped, which may destroy this node before the call returns; a caller
// that goes on using it must hold its own reference.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

// A null pointer or a node that is not a direct child is ignored without a log line.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(child, static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
    else
        log("removeChildByTag(%d): no such child", tag);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
    else
        log("removeChildByName(\"%s\"): no such child", name.c_str());
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

// Loops until the list is empty, so children added by the exit callbacks are removed too.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Last to first, so that callbacks of a leaving child see the others still in place.
    while (!m_children.empty()) detachChild(m_children.back(), m_children.size() - 1, cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep the child alive through its exit callbacks, which may remove other nodes.
    child->retain();
    // Exit comes before cleanup, and both happen while the child is still linked, so its callbacks
    // can still use its parent and scene. With `cleanup` false, the timers and actions of a
    // running child stay paused and resume when it enters again.
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit callbacks may have changed the list; find the child again.
    if (index >= m_children.size() || m_children[index] != child) {
        auto it = std::find(m_children.begin(), m_children.end(), child);
        index = it == m_children.end() ? m_children.size()
                                       : static_cast<size_t>(it - m_children.begin());
    }
    // Skipped if a callback already detached the child, since the list's reference was released
    // then. Otherwise the displayed values are recomputed as if under an opaque white parent,
    // undoing what addChild() passed down.
    if (index < m_children.size()) {
        m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
        child->m_parent = nullptr;
        if (m_cascadeOpacity) child->updateDisplayedOpacity(255);
        if (m_cascadeColor) child->updateDisplayedColor(Color3B::WHITE);
        child->release();
    }
    // Matches the retain() at the top and may destroy the child.
    child->release();
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->m_parent != this) return;
    child->m_localZOrder = localZOrder;
    // A reordered child goes on top of its new equals.
    child->m_orderOfArrival = g_nextArrival++;
    m_reorderDirty = true;
}

void Node::sortAllChildren() {
    if (!m_reorderDirty) return;
    // Arrival numbers differ between siblings, so they settle every tie in z-order. Children with
    // (z, arrival) of (1, 5), (0, 9) and (1, 3) end up as (0, 9), (1, 3), (1, 5).
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        return a->m_localZOrder != b->m_localZOrder ? a->m_localZOrder < b->m_localZOrder
                                                    : a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_reorderDirty = false;
}

// Goes through the parent so that its list is marked for sorting. Without a parent the value is
// only stored, and addChild(child) picks it up later.
void Node::setLocalZOrder(int z) {
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_localZOrder = z;
}

// --- attributes ----------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    // Like the other geometry setters below, this only stores the value: transforms are rebuilt
    // from the fields on each request, so there is no cached matrix to invalidate.
    m_position = position;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
}
Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorPointForPosition = ignore;
}
void Node::setContentSize(const Size& size) {
    m_contentSize = size;
}
void Node::setScale(float scale) {
    m_scaleX = m_scaleY = scale;
}
void Node::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
}
void Node::setScaleX(float scaleX) {
    m_scaleX = scaleX;
}
void Node::setScaleY(float scaleY) {
    m_scaleY = scaleY;
}
void Node::setRotation(float degrees) {
    m_rotation = degrees;
}
void Node::setSkewX(float degrees) {
    m_skewX = degrees;
}
void Node::setSkewY(float degrees) {
    m_skewY = degrees;
}
void Node::setVisible(bool visible) {
    m_visible = visible;
}

void Node::setOpacity(uint8_t opacity) {
    // The real opacity is kept apart from the displayed one, so the node's own value survives any
    // change in the parent. 255 stands for a parent that passes nothing down.
    m_realOpacity = opacity;
    updateDisplayedOpacity(m_parent && m_parent->m_cascadeOpacity ? m_parent->m_displayedOpacity
                                                                  : 255);
}

// The product is computed as int and rounded down: 200 under a parent at 128 gives 25600 / 255 =
// 100. The descent stops at a node that does not cascade, as its children do not depend on its
// value.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    m_displayedOpacity = static_cast<uint8_t>(m_realOpacity * parentOpacity / 255);
    if (m_cascadeOpacity)
        for (Node* child : m_children) child->updateDisplayedOpacity(m_displayedOpacity);
}

void Node::setColor(const Color3B& color) {
    m_realColor = color;
    updateDisplayedColor(m_parent && m_parent->m_cascadeColor ? m_parent->m_displayedColor
                                                              : Color3B::WHITE);
}

// Same scheme as opacity, channel by channel; a white parent leaves the colour unchanged.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    m_displayedColor = {static_cast<uint8_t>(m_realColor.r * parentColor.r / 255),
                        static_cast<uint8_t>(m_realColor.g * parentColor.g / 255),
                        static_cast<uint8_t>(m_realColor.b * parentColor.b / 255)};
    if (m_cascadeColor)
        for (Node* child : m_children) child->updateDisplayedColor(m_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (m_cascadeOpacity == enabled) return;
    m_cascadeOpacity = enabled;
    // Switching off passes 255, which returns the children to their own opacity instead of leaving
    // the last inherited value in place.
    const uint8_t passed = enabled ? m_displayedOpacity : 255;
    for (Node* child : m_children) child->updateDisplayedOpacity(passed);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (m_cascadeColor == enabled) return;
    m_cascadeColor = enabled;
    const Color3B passed = enabled ? m_displayedColor : Color3B::WHITE;
    for (Node* child : m_children) child->updateDisplayedColor(passed);
}

void Node::setUserObject(Ref* object) {
    // Retaining before releasing keeps the object alive when the same one is set again.
    if (object) object->retain();
    if (m_userObject) m_userObject->release();
    m_userObject = object;
}

// --- transforms ----------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    // Rotation is clockwise in a y-up space; skew shears x by y and y by x.
    float a = m_scaleX, b = 0.f, c = 0.f, d = m_scaleY;
    // A point maps to x' = a*x + c*y + tx and y' = b*x + d*y + ty. At 90 degrees and scale 1, a =
    // 0 and b = -1, so (1, 0) turns to (0, -1), which is clockwise.
    if (m_rotation != 0.f) {
        const float r = m_rotation * kRadiansPerDegree;
        const float cr = std::cos(r), sr = std::sin(r);
        a = cr * m_scaleX;
        b = -sr * m_scaleX;
        c = sr * m_scaleY;
        d = cr * m_scaleY;
    }
    if (m_skewX != 0.f || m_skewY != 0.f) {
        const float kx = std::tan(m_skewX * kRadiansPerDegree);
        const float ky = std::tan(m_skewY * kRadiansPerDegree);
        // Multiplies the skew in on the right, so a point is skewed first, then scaled and
        // rotated. The temporaries are needed because each result uses the old a, b, c and d.
        const float a2 = a + c * ky, b2 = b + d * ky, c2 = a * kx + c, d2 = b * kx + d;
        a = a2;
        b = b2;
        c = c2;
        d = d2;
    }
    const Vec2 ap = getAnchorPointInPoints();
    // The anchor sits at the position. With the anchor ignored for positioning (layers), the
    // position is where the unscaled, unturned corner would be; the anchor stays the pivot of
    // scale and rotation, so a scaled layer grows from its centre.
    Vec2 at = m_position;
    if (m_ignoreAnchorPointForPosition) at += ap;
    // The translation is chosen so that the anchor lands on `at`. For a 100x50 node at (200, 100)
    // with a centred anchor, `ap` is (50, 25) and the corner falls at (150, 75). With the anchor
    // ignored, `at` is (250, 125) and the corner stays at (200, 100); at scale 2 it moves to (150,
    // 75) and the centre does not move.
    return {a, b, c, d, at.x - (a * ap.x + c * ap.y), at.y - (b * ap.x + d * ap.y)};
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so the node's own transform applies first, matching
    // the order in visit(). The whole chain is walked on every call.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// The anchor point itself comes out as (0, 0) here; convertToWorldSpaceAR() is the reverse.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

// Covers this node's content size only; children reaching outside it are not counted.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect{Vec2::ZERO, m_contentSize});
}

// --- lifecycle -----------------------------------------------------------------------------

void Node::onEnter() {
    // Cleared before the children enter, so a child added meanwhile does not get the finish call
    // early. An override must call this version, or m_running stays false and the timers and
    // actions remain paused.
    m_transitionFinished = false;
    forEachChild(m_children, [](Node* child) { child->onEnter(); });
    resume();
    m_running = true;
    // Looked up on entering because the scene is known only once the node is attached to one.
    if (m_physicsBody)
        if (PhysicsWorld* world = sceneWorld()) world->addBody(m_physicsBody);
}

void Node::onEnterTransitionDidFinish() {
    m_transitionFinished = true;
    forEachChild(m_children, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild(m_children, [](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    // m_running is cleared before the children exit, so a child that detaches itself in its own
    // onExit() is not sent through the exit callbacks a second time by detachChild().
    pause();
    m_running = false;
    if (m_physicsBody)
        if (PhysicsWorld* world = m_physicsBody->getWorld()) world->removeBody(m_physicsBody);
    forEachChild(m_children, [](Node* child) { child->onExit(); });
}

void Node::cleanup() {
    // Event listeners are not touched here; they are paused by onExit() and removed by the
    // destructor.
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChild(m_children, [](Node* child) { child->cleanup(); });
}

// --- timers --------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    Scheduler* s = getScheduler();
    s->scheduleUpdate(this, priority, [this](float dt) { update(dt); });
    // A node outside a running tree may schedule in advance: the timer is held paused until
    // resume() in onEnter(). The keyed schedule() does the same.
    if (!m_running) s->pauseTarget(this);
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.f, REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    Scheduler* s = getScheduler();
    s->schedule(std::move(callback), this, interval, repeat, delay, key);
    if (!m_running) s->pauseTarget(this);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat count of 0 means a single run, after `delay`.
    schedule(std::move(callback), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    Scheduler* s = getScheduler();
    // Keyed timers and the update callback are registered separately, so both calls are needed.
    s->unscheduleAllTimersForTarget(this);
    s->unscheduleUpdate(this);
}

void Node::pause() {
    // Affects this node alone, not its children; onEnter() and onExit() reach those through their
    // own recursion.
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- actions -------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("runAction() without an action on a %s", getTypeName().c_str());
        return nullptr;
    }
    // The last argument adds the action paused when the node is not running, so it starts on
    // entering.
    getActionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- drawing -------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Hides the whole subtree, since the children are visited only from here.
    if (!m_visible) return;
    sortAllChildren();
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    size_t i = 0;
    // Relies on the sort above: children with negative z are drawn first and so lie behind this
    // node, the rest in front. With z of -1, 0 and 2 the order is -1, this node, 0, 2.
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i)
        m_children[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < m_children.size(); ++i) m_children[i]->visit(renderer, world);
}

void Node::draw(Renderer&, const AffineTransform&) {}

// --- inspection ----------------------------------------------------------------------------

std::string Node::getTypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // Given no buffer, __cxa_demangle allocates the result with malloc, so it is released with
    // free() once copied. On failure the mangled name is used, and free() accepts the null
    // pointer.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Drop namespaces, but not those inside template arguments.
    int depth = 0;
    size_t start = 0;
    // `start` ends up after the last "::" outside angle brackets: "tf::Box<tf::Node>" becomes
    // "Box<tf::Node>". Writing the bound as i + 1 avoids unsigned wrap-around on an empty name.
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

}  // namespace tf

namespace tf {

// Null both when the node is not under a scene and when the scene has no physics world; callers
// check for it.
PhysicsWorld* Node::sceneWorld() const {
    Scene* scene = getScene();
    return scene ? scene->getPhysicsWorld() : nullptr;
}

// A body serves one node at a time. One that is attached elsewhere is refused, and the current
// body then stays in place.
void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == m_physicsBody.get()) return;
    if (body && body->getNode()) {
        log("Node::setPhysicsBody: the body belongs to another node");
        return;
    }
    if (m_physicsBody) {
        // The old body leaves its world and forgets this node before the assignment below drops
        // the node's reference, which may be the last.
        if (PhysicsWorld* world = m_physicsBody->getWorld()) world->removeBody(m_physicsBody);
        m_physicsBody->m_node = nullptr;
    }
    m_physicsBody = body;
    if (!body) return;
    body->m_node = this;
    // A node that is not running leaves this step to onEnter().
    if (m_running)
        if (PhysicsWorld* world = sceneWorld()) world->addBody(body);
}

}  // namespace tf
