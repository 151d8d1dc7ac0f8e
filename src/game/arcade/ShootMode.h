#pragma once

#include <array>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "game/shell/CSceneEx.h"

class zokUILabel;

namespace tf {
class Node;
class Sprite;
}  // namespace tf

// A wall of blocks, 12 rows of 4 with one gap in every row, comes down towards the gun faster
// and faster. A tap on one of four column buttons shoots a block up that column into the cell
// under its lowest block; a row that becomes complete vanishes, a new row joins at the top and
// the wall is pushed back one row. A shot into a column blocked at the bottom adds a row under
// the wall instead. The game ends when the wall reaches the gun. Mode 37.
class ShootMode : public CSceneEx {
  public:
    static constexpr int kMode = 37;
    static constexpr int kRows = 12;
    static constexpr int kCols = 4;
    static constexpr int kFirstButtonTag = 101;
    // Points per frame the wall comes down at the start, and what each second adds to that.
    static constexpr float kStartSpeed = 0.8f;
    static constexpr float kAcceleration = 0.03f;

    // Row 0 is the bottom row of the wall; 1 is a block.
    using CubeData = std::array<std::array<int, kCols>, kRows>;

    static ShootMode* create();
    ~ShootMode() override;

    void onEnter() override;
    bool TouchBegin(tf::Touch* touch, tf::Event* event) override;
    void TouchEnded(tf::Touch* touch, tf::Event* event) override;
    void update(float dt) override;

    void CreateCubeSprite();
    void CreateButton();
    // Row `row` gets three blocks and one gap in a random column.
    void addNewCubeData(int row);
    // A random order of 0 to n - 1.
    static std::array<int, kCols> RandomNum(int n);
    // Where a shot up `column` lands, in the wall's space; updates the blocks (a completed row
    // goes, a blocked column adds a row underneath).
    tf::Vec2 onChangeCubeData(int column);
    // The block sprites follow the blocks; the wall moves by a row for a row cleared or added.
    void onChangeCubeSprite();
    // Fires the column of the button with that tag.
    void menu_callBack(int tag);
    void onShowScore(const tf::Vec2& at);
    void GameOver();
    void onFaild(float dt);

    const CubeData& getCubeData() const { return m_cubeData; }
    // Replaces the blocks (and their sprites) by these.
    void setCubeData(const CubeData& data);
    tf::Node* getWall() const { return m_wall; }
    // The block sprite of a cell, or nullptr.
    tf::Sprite* cubeSprite(int row, int col) const { return m_cubeSprites[row][col]; }
    // The centre of a cell in the wall's space.
    tf::Vec2 cellPosition(int row, int col) const;
    float getRowStep() const { return m_cubeHeight * 1.15f; }
    tf::Sprite* getButton(int col) const { return m_buttons[col]; }
    int getScore() const { return m_score; }
    float getSpeed() const { return m_speed; }
    bool getStarted() const { return m_started; }
    bool getIsOver() const { return m_isOver; }
    bool getIsShooting() const { return m_isShooting; }
    bool getRowCleared() const { return m_rowCleared; }
    bool getRowAdded() const { return m_rowAdded; }
    tf::Sprite* getWarning() const { return m_warning; }
    zokUILabel* getScoreLabel() const { return m_scoreLabel; }
    const tf::Vec2& getGunPos() const { return m_gunPos; }
    const tf::Vec2& getWarnPos() const { return m_warnPos; }

  protected:
    ShootMode() = default;
    bool init() override;

  private:
    // The gun, the score and the warning; v scales them, h the warning's height.
    bool buildHud(float v, float h);
    tf::Sprite* makeBlock() const;
    void start();
    void removeRow(int row);
    void addBottomRow(int column);
    // The button under the finger, or -1.
    int buttonAt(const tf::Vec2& at) const;
    void press(int col, bool down);

    CubeData m_cubeData{};
    std::array<std::array<tf::Sprite*, kCols>, kRows> m_cubeSprites{};
    std::array<tf::Sprite*, kCols> m_buttons{};
    tf::Node* m_wall = nullptr;
    tf::Vec2 m_startPos;
    tf::Vec2 m_warnPos;
    tf::Vec2 m_gunPos;
    float m_blockScale = 1.f;
    float m_cubeWidth = 0.f;
    float m_cubeHeight = 0.f;
    float m_speed = kStartSpeed;
    float m_acceleration = kAcceleration;
    int m_score = 0;
    zokUILabel* m_scoreLabel = nullptr;
    tf::Sprite* m_gun = nullptr;
    tf::Sprite* m_warning = nullptr;
    tf::Color3B m_blockColor;
    bool m_started = false;
    bool m_isOver = false;
    bool m_isShooting = false;
    bool m_rowCleared = false;
    bool m_rowAdded = false;
    // The button the finger went down on, or -1.
    int m_pressed = -1;
    std::string m_modeKey;
};
