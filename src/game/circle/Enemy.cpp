/*
 * Builds an enemy, setting its kind before its image.
 */
#include "game/circle/Enemy.h"

Enemy* Enemy::create(Enemy_Type type) {
    return tf::createWith(new Enemy(), [type](Enemy* enemy) {
        enemy->m_enemyType = type;
        return enemy->initRider("youxijiemian_1.png");
    });
}
