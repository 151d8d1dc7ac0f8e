/*
 * Makes an empty, autoreleased fixture record for a caller to fill.
 */
#include "game/physics/FixtureData.h"

FixtureData* FixtureData::create() {
    auto* fixture = new FixtureData();
    fixture->autorelease();
    return fixture;
}
