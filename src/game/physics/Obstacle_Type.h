#pragma once

// The kinds of obstacle of the rising ball game, from the easiest.
enum Obstacle_Type {
    // Two bars that slide in from the sides, meet in the middle and part again.
    Obstacle_Slide = 0,
    // Two bars turning about their centres between two fixed side bars.
    Obstacle_RotateBar = 1,
    // Two three-armed rotors between two fixed side bars.
    Obstacle_RotateThree = 2,
};
