#pragma once

#include <string>

#include "engine/actions/CallFuncN.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

class zokUISpriteEx;

// Two touchable images, one per state: tapping the one in sight flips the box and runs the
// box's own end-touch callback with the box as target.
class zokUICheckBox : public tf::Node {
  public:
    static zokUICheckBox* create();
    static zokUICheckBox* create(const std::string& uncheckedImage,
                                 const std::string& checkedImage);
    static zokUICheckBox* createWithString(const std::string& uncheckedText,
                                           const std::string& checkedText);
    static zokUICheckBox* createWithNode(tf::Node* uncheckedNode, tf::Node* checkedNode);

    bool initWithNode(zokUISpriteEx* unchecked, zokUISpriteEx* checked);

    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    void updateImage(const std::string& uncheckedImage, const std::string& checkedImage);
    void setFlippedX(bool flipped);
    // Widens the unchecked image's hit rectangle (x, y left and below; width, height right and
    // above).
    void setTouchApped(const tf::Rect& margin);

    void setEndTouchCallback(tf::CallFuncN* callback);
    tf::CallFuncN* getEndTouchCallback() const { return m_endTouchCallback.get(); }
    zokUISpriteEx* getUncheckedImage() const { return m_unchecked; }
    zokUISpriteEx* getCheckedImage() const { return m_checkedImage; }

  protected:
    zokUICheckBox() = default;

  private:
    static zokUICheckBox* finish(zokUICheckBox* box, bool ok);
    void onImageTapped(bool checkNow);

    tf::RefPtr<tf::CallFuncN> m_endTouchCallback;
    zokUISpriteEx* m_unchecked = nullptr;
    zokUISpriteEx* m_checkedImage = nullptr;
    bool m_checked = false;
};
