#pragma once

#include <string>

#include "engine/scene/Node.h"

// A card over a game played from a keyboard, saying which keys play it. It shows in every game
// of its kind until the player closes it with its button, which is remembered; it only shows
// where there is a keyboard (not on a touch screen, nor in a headless run).
class CKeyHelp : public tf::Node {
  public:
    static constexpr const char* kName = "CKeyHelp";

    // The card "keyhelp_<kind>.png" centred at `at` in `parent`, unless it was closed for good,
    // there is no keyboard or `parent` shows it already; nullptr then.
    static CKeyHelp* showIn(tf::Node* parent, const std::string& kind, const tf::Vec2& at);
    static bool isClosed(const std::string& kind);

    void _onClose();

  private:
    CKeyHelp() = default;
    bool initCard(const std::string& kind);

    std::string m_kind;
};
