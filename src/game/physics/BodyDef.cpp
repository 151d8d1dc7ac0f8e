/*
 * Makes an empty, autoreleased body definition for a caller to fill.
 */
#include "game/physics/BodyDef.h"

BodyDef* BodyDef::create() {
    auto* def = new BodyDef();
    def->autorelease();
    return def;
}
