/*
 * Builds the pickup as a rim rider with its image.
 */
#include "game/circle/GadSprite.h"

GadSprite* GadSprite::create() {
    return tf::createWith(new GadSprite(),
                          [](GadSprite* item) { return item->initRider("youxijiemian_5_2.png"); });
}
