#pragma once

class CModeTable;

// The game families, each of which adds the rows of its modes to the mode table from a file of
// its own in this folder. A new family writes its file (see CoreRows.cpp) and adds one line
// here; a mode of a family adds its row to the family's file.
namespace CModeFamilies {

using AddRows = void (*)(CModeTable& table);

// The classic race, the arcade run and the time limit.
void addCoreRows(CModeTable& table);
// The themed tile modes and their stand-alone cousins.
void addThemedRows(CModeTable& table);
// The lane runner, the rotating rings, the grid dodge, the stick bridge and the crossing jump.
void addLanesRows(CModeTable& table);
// The needle and dots games.
void addDotsRows(CModeTable& table);
// The climbing and jumping games.
void addClimbingRows(CModeTable& table);
// 2048, minesweeper and the block shooter.
void addArcadeRows(CModeTable& table);
// The physics games: the rising ball, the flying bird and the snake.
void addPhysicsRows(CModeTable& table);
// The circle game.
void addCircleRows(CModeTable& table);

inline constexpr AddRows kFamilies[] = {
    addCoreRows,     addThemedRows, addLanesRows,   addDotsRows,
    addClimbingRows, addArcadeRows, addPhysicsRows, addCircleRows,
};

}  // namespace CModeFamilies
