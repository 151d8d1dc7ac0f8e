#pragma once

// The rising ball game's collision filter. The ball collides only with the ground block; it
// passes through obstacles and the bottom line, but touching them is reported. Bodies given no
// category have every category bit.
inline constexpr int hero_Cat = 0x1;
inline constexpr int hero_Col = 0x1;
inline constexpr int hero_Con = 0x3;
inline constexpr int Obstacle_Cat = 0x2;
inline constexpr int Obstacle_Col = 0xfffe;
inline constexpr int Obstacle_Con = 0x3;
// A passed obstacle no longer reports the ball.
inline constexpr int Obstacle_Con_notHero = 0xfffe;
inline constexpr int ground_Col = 0xfffd;
inline constexpr int ground_Line_Col = 0xfffc;
inline constexpr int ground_Con = 0x1;

// Body tags: what a body is. A contact is told by the sum of its two tags.
inline constexpr int kGroundTag = 1;
inline constexpr int kHeroTag = 2;
inline constexpr int kObstacleTag = 4;
inline constexpr int kBottomLineTag = 8;
