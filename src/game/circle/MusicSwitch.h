#pragma once

#include "engine/scene/Node.h"

class MySprite;

// The home and pause screens' music button: one picture for on, one for off; touching it
// turns music and sound together off or on.
class MusicSwitch : public tf::Node {
  public:
    static MusicSwitch* create();
    bool init() override;
    void music_callBack();
    void refresh();

  private:
    MusicSwitch() = default;

    MySprite* m_onButton = nullptr;
    MySprite* m_offButton = nullptr;
};
