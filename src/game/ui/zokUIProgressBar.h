#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/ProgressTimer.h"

namespace tf {
class CallFunc;
}

// A bar over a background picture whose filled part follows a percentage. The bar's origin is
// the middle of its pictures.
class zokUIProgressBar : public tf::Node {
  public:
    // Fill directions.
    enum Direction { kFromLeft = 0, kFromRight = 1, kFromTop = 2, kFromBottom = 3 };

    // An empty background name gives a bar without a background.
    static zokUIProgressBar* create(const std::string& progressImage,
                                    const std::string& backgroundImage = "");

    void setProgressBg(const std::string& image);
    void setProgress(const std::string& image);
    void setProgressType(tf::ProgressTimer::Type type);
    void setDirection(int direction);
    int getDirection() const { return m_direction; }
    void setPercentage(float percentage);
    float getPercentage() const;
    // Moves the fill from now (or `from`) to `to` in `duration` seconds, then runs `callback`
    // (a CallFunc or CallFuncN, with the bar as its node) if there is one.
    void animToVal(float duration, float to, tf::CallFunc* callback = nullptr);
    void animFromValToVal(float duration, float from, float to, tf::CallFunc* callback = nullptr);
    void setAnchorPoint(const tf::Vec2& anchor) override;
    void setProgressColor(const tf::Color3B& color);

    tf::ProgressTimer* getProgressTimer() const { return m_progress; }
    tf::ProgressTimer* getBackgroundTimer() const { return m_background; }

  protected:
    zokUIProgressBar() = default;

  private:
    void stopAnimations();
    void applyDirection(tf::ProgressTimer* timer) const;

    tf::ProgressTimer* m_background = nullptr;
    tf::ProgressTimer* m_progress = nullptr;
    int m_direction = kFromLeft;
    tf::ProgressTimer::Type m_type = tf::ProgressTimer::Type::BAR;
};
