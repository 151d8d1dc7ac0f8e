/*
 * Pins down the JSON that NodeDumper writes, from single strings and numbers up to whole node
 * trees. The string and number tests append to an empty string and compare the result exactly. The
 * tree tests build nodes under a root held by a RefPtr, dump them and compare either the full text
 * or the parsed box. Nodes are auto-released, so the tree tests also keep a DrainPool that empties
 * the pool when they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "app/NodeDumper.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace tf::app {
namespace {

// A node that shows a text and a picture, like labels and sprites do.
class ShowingNode : public Node {
  public:
    // The new node is handed to the autorelease pool, so the caller owns no reference. It has to
    // be added to a parent or held in a RefPtr before the pool drains.
    static ShowingNode* create(std::string text, std::string image) {
        auto* node = new ShowingNode();
        node->init();
        node->m_text = std::move(text);
        node->m_image = std::move(image);
        node->autorelease();
        return node;
    }
    std::string getDumpText() const override { return m_text; }
    std::string getDumpImage() const override { return m_image; }

  private:
    std::string m_text, m_image;
};

// Nodes come auto-released; a test without a frame drains the pool itself when it ends, after
// its own references are gone.
struct DrainPool {
    ~DrainPool() { AutoreleasePool::getInstance().drain(); }
};

TEST(NodeDumper, EscapesStringsAndReplacesBrokenUtf8) {
    struct Case {
        std::string text;
        std::string json;
    };
    // Broken UTF-8 is replaced byte by byte: the two bytes left of a cut character give two U+FFFD
    // (EF BF BD), the three of a surrogate give three. The control character and NUL cases pass an
    // explicit length, because a string built from a plain literal would end at the NUL.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"", "\"\""},
        {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
        {"a\nb\tc\rd\be\ff", "\"a\\nb\\tc\\rd\\be\\ff\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x8E\xB9",
         "\"caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x8E\xB9\""},
        {"bad\xFF", "\"bad\xEF\xBF\xBD\""},
        {"cut\xE4\xB8", "\"cut\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"overlong\xC0\xAF", "\"overlong\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate\xED\xA0\x80", "\"surrogate\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"slash/", "\"slash/\""},
    };
    for (const Case& c : cases) {
        std::string out;
        NodeDumper::appendString(out, c.text);
        EXPECT_EQ(out, c.json) << c.text;
    }
}

TEST(NodeDumper, NumbersAreShortAndAlwaysJson) {
    struct Case {
        float value;
        const char* json;
    };
    // JSON has no infinity or NaN, so both become null. 0.1f must print as 0.1 and not with the
    // extra digits its nearest float has as a double.
    const Case cases[] = {{0.f, "0"},          {480.f, "480"},         {0.5f, "0.5"},
                          {-12.25f, "-12.25"}, {0.1f, "0.1"},          {1e-7f, "1e-07"},
                          {1.f / 0.f, "null"}, {std::nanf(""), "null"}};
    for (const Case& c : cases) {
        std::string out;
        NodeDumper::appendNumber(out, c.value);
        EXPECT_EQ(out, c.json);
    }
}

TEST(NodeDumper, OneLineWithEveryFieldAndChildrenInDrawingOrder) {
    // Declared before root: locals are destroyed in reverse order, so root lets go of its tree
    // first and the pool drains after it.
    DrainPool drain;
    RefPtr<Node> root = Node::create();
    root->setName("root");
    root->setContentSize(Size(100.f, 50.f));
    root->setPosition(5.f, 0.f);

    Node* back = Node::create();
    back->setName("back");
    back->setTag(3);
    back->setVisible(false);
    back->setOpacity(128);
    back->setColor(Color3B(1, 2, 3));
    ShowingNode* front = ShowingNode::create("Score\n12", "tile.png");
    front->setName("front");
    front->setContentSize(Size(20.f, 10.f));
    front->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    front->setPosition(10.f, 20.f);
    front->setScale(2.f);
    // Added first but drawn last.
    root->addChild(front, 1);
    root->addChild(back, -1);

    // The box of "front" is worked out from its parent: 20 by 10 at scale 2 is 40 by 20, centred
    // on (10, 20) it starts at (-10, 10), and the root's x of 5 moves that to (-5, 10). The plain
    // nodes have no "text" or "image" key at all.
    EXPECT_EQ(NodeDumper::dump(*root),
              "{\"type\":\"Node\",\"name\":\"root\",\"tag\":-1,\"x\":5,\"y\":0,\"anchorX\":0,"
              "\"anchorY\":0,\"width\":100,\"height\":50,\"scaleX\":1,\"scaleY\":1,\"rotation\":0,"
              "\"visible\":true,\"opacity\":255,\"color\":[255,255,255],\"box\":[5,0,100,50],"
              "\"children\":["
              "{\"type\":\"Node\",\"name\":\"back\",\"tag\":3,\"x\":0,\"y\":0,\"anchorX\":0,"
              "\"anchorY\":0,\"width\":0,\"height\":0,\"scaleX\":1,\"scaleY\":1,\"rotation\":0,"
              "\"visible\":false,\"opacity\":128,\"color\":[1,2,3],\"box\":[5,0,0,0],"
              "\"children\":[]},"
              "{\"type\":\"ShowingNode\",\"name\":\"front\",\"tag\":-1,\"x\":10,\"y\":20,"
              "\"anchorX\":0.5,\"anchorY\":0.5,\"width\":20,\"height\":10,\"scaleX\":2,"
              "\"scaleY\":2,\"rotation\":0,\"visible\":true,\"opacity\":255,"
              "\"color\":[255,255,255],\"text\":\"Score\\n12\",\"image\":\"tile.png\","
              "\"box\":[-5,10,40,20],\"children\":[]}]}");
}

TEST(NodeDumper, BoxIsInWindowPointsWhenDumpingAnInnerNode) {
    DrainPool drain;
    RefPtr<Node> root = Node::create();
    root->setPosition(100.f, 200.f);
    Node* turned = Node::create();
    turned->setContentSize(Size(40.f, 10.f));
    turned->setRotation(90.f);  // clockwise: the 40-wide bar now points down
    root->addChild(turned);

    std::string json = NodeDumper::dump(*turned);
    EXPECT_NE(json.find("\"rotation\":90,"), std::string::npos) << json;
    size_t box = json.find("\"box\":[");
    ASSERT_NE(box, std::string::npos) << json;
    float x, y, w, h;
    // The numbers are parsed and compared with a tolerance, since the rotation may leave small
    // rounding errors in them.
    ASSERT_EQ(std::sscanf(json.c_str() + box, "\"box\":[%f,%f,%f,%f]", &x, &y, &w, &h), 4);
    // The bar turns about its lower left corner at (100, 200), the root's position. Its 40 units
    // of width run down from y 200 to 160 and its 10 of height run right from x 100 to 110. The
    // root is counted although the dump starts below it.
    EXPECT_NEAR(x, 100.f, 1e-3f);
    EXPECT_NEAR(y, 160.f, 1e-3f);
    EXPECT_NEAR(w, 10.f, 1e-3f);
    EXPECT_NEAR(h, 40.f, 1e-3f);
}

}  // namespace
}  // namespace tf::app
