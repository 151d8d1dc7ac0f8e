#pragma once

#include <string>
#include <vector>

// The player's persistent settings and small counters. Every stored field is loaded once from
// the engine's key-value store; every setter of a stored field writes memory and the store at
// once; getters read memory only. The run-time fields are never stored. One instance per
// process, created on first use and never destroyed. Main thread only.
class GameData {
  public:
    static GameData* getInstance();

    // Loads every stored field (a value that reads back damaged or out of range gives the field's
    // default and one log line; the stored entry itself is left as it is) and resets the
    // run-time fields.
    void initData();

    virtual int getMaxModes();
    virtual void setMaxModes(int value);
    virtual bool getJiaZai();
    virtual void setJiaZai(bool value);
    virtual bool getSuiJi();
    virtual void setSuiJi(bool value);
    virtual bool getYuanYi();
    virtual void setYuanYi(bool value);
    virtual bool getGengxin18();
    virtual void setGengxin18(bool value);
    virtual bool getColorSuiji();
    virtual void setColorSuiji(bool value);
    virtual bool getColorSuijiCaise();
    virtual void setColorSuijiCaise(bool value);
    virtual bool getColorSuijiTo();
    virtual void setColorSuijiTo(bool value);
    virtual bool getOverRandom();
    virtual void setOverRandom(bool value);
    virtual int getPopMenuNumber();
    virtual void setPopMenuNumber(int value);
    virtual int getPopMoshi();
    virtual void setPopMoshi(int value);
    virtual int getPopYouxi();
    virtual void setPopYouxi(int value);
    virtual bool getMusicSuiji();
    virtual void setMusicSuiji(bool value);
    virtual int getCountNumber();
    virtual void setCountNumber(int value);
    virtual int getTimeOne();
    virtual void setTimeOne(int value);
    virtual bool getButtonTouch();
    virtual void setButtonTouch(bool value);
    virtual int getYuanyiNum();
    virtual void setYuanyiNum(int value);
    virtual int getMaxStarNum();
    virtual void setMaxStarNum(int value);
    virtual float getHeroSpeed();
    virtual void setHeroSpeed(float value);
    virtual int getInterValSpecialNum();
    virtual void setInterValSpecialNum(int value);
    virtual bool getisInHelpLayer();
    virtual void setisInHelpLayer(bool value);
    virtual int getMaxHeroKind();
    virtual void setMaxHeroKind(int value);
    virtual int getHeroType();
    virtual void setHeroType(int value);
    virtual int getMaxPassCircle();
    virtual void setMaxPassCircle(int value);
    virtual int getCurPassCirclr();
    virtual void setCurPassCirclr(int value);
    virtual int getCurStarNum();
    virtual void setCurStarNum(int value);
    virtual int getSelHeroKind();
    virtual void setSelHeroKind(int value);
    virtual int getSelColorIndex();
    virtual void setSelColorIndex(int value);
    virtual int getCaiseIndex();
    virtual void setCaiseIndex(int value);
    virtual float getSelColorM_colorList1x();
    virtual void setSelColorM_colorList1x(float value);
    virtual float getSelColorM_colorList2x();
    virtual void setSelColorM_colorList2x(float value);
    virtual float getSelColorM_colorList1y();
    virtual void setSelColorM_colorList1y(float value);
    virtual float getSelColorM_colorList2y();
    virtual void setSelColorM_colorList2y(float value);
    virtual int getReviveNums();
    virtual void setReviveNums(int value);

    // The stored start count under a full key such as "playMode_07"; 0 when absent or damaged.
    int getPlayTimes(const std::string& key);
    // One more start of `mode` (0 to getMaxModes() - 1), stored at once.
    void addPlayTimesOnce(int mode);
    // One start less, never below 0.
    void subPlayTimesOnce(int mode);
    // The six most started modes, most started first; empty when there are fewer than six modes.
    std::vector<int> getRank3List();

    // Kind 0 is always owned.
    bool isHeroTypeHadBuy(int kind);
    // Stores the kind as bought and adds it to the owned list.
    void buyHeroType(int kind);
    // Buys and chooses `kind` when the star balance covers its price: balance, ownership and
    // choice are stored in one write, so a crash keeps all three or none. False (nothing
    // changed) when the kind is owned, unknown or too dear.
    bool purchaseHeroType(int kind);
    // The price of a kind; 10000000, more than anyone can pay, outside 0 to 9.
    int getCoinByHeroType(int kind);
    // The owned kinds in ascending order, kind 0 first.
    const std::vector<int>& getHeroTypeVec() const { return m_heroTypeVec; }
    // Position of `kind` in the owned list, or -1.
    int getHeroTypeIndex(int kind);
    // Star price of the next revival in the circle game.
    int getNextReviveStar();
    // Kept for the screens that call it; the click sound is played by the UI kit.
    void playBtnEffect() {}

    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

  private:
    GameData() = default;
    virtual ~GameData() = default;

    // Stored fields.
    bool m_jiaZai = false;
    bool m_suiJi = false;
    bool m_yuanYi = true;
    bool m_gengxin18 = true;
    bool m_colorSuiji = false;
    bool m_colorSuijiCaise = false;
    bool m_colorSuijiTo = true;
    bool m_overRandom = false;
    int m_popMenuNumber = 0;
    int m_popMoshi = -1;
    int m_popYouxi = -1;
    bool m_musicSuiji = false;
    int m_countNumber = 0;
    int m_timeOne = 0;
    bool m_buttonTouch = false;
    int m_yuanyiNum = 9;
    int m_maxStarNum = 500;
    int m_heroType = 0;
    int m_maxPassCircle = 0;
    int m_selHeroKind = 0;
    int m_selColorIndex = -1;
    int m_caiseIndex = -1;
    float m_selColorM_colorList1x = 0.f;
    float m_selColorM_colorList2x = 0.f;
    float m_selColorM_colorList1y = 0.f;
    float m_selColorM_colorList2y = 0.f;

    // Run-time fields.
    int m_maxModes = 39;
    float m_heroSpeed = 400.f;
    int m_interValSpecialNum = 5;
    bool m_isInHelpLayer = false;
    int m_maxHeroKind = 10;
    int m_curPassCirclr = 0;
    int m_curStarNum = 0;
    int m_reviveNums = 0;
    std::vector<int> m_heroCoins;
    std::vector<int> m_heroTypeVec;
};
