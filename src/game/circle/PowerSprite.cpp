/*
 * Creates a circle rider with the power pickup's picture.
 */
#include "game/circle/PowerSprite.h"

PowerSprite* PowerSprite::create() {
    return tf::createWith(new PowerSprite(),
                          [](PowerSprite* item) { return item->initRider("youxijiemian_2.png"); });
}
