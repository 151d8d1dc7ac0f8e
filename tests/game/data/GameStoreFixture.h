#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/data/GameData.h"
#include "support/TempFolder.h"

namespace tftest {

// A fresh store in a temporary data folder and a temporary resource root, with GameData loaded
// from that store. The engine's paths are put back afterwards.
class GameStoreFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        tf::FileUtils* files = tf::FileUtils::getInstance();
        m_savedWritable = files->getWritablePath();
        m_savedRoot = files->getDefaultResourceRootPath();
        m_savedPaths = files->getSearchPaths();
        files->setWritablePath(m_data.path());
        files->setDefaultResourceRootPath(m_res.path());
        reopenStore();
    }
    void TearDown() override {
        tf::FileUtils* files = tf::FileUtils::getInstance();
        files->setWritablePath(m_savedWritable);
        files->setDefaultResourceRootPath(m_savedRoot);
        files->setSearchPaths(m_savedPaths);
        reopenStore();
    }

    // As after a restart of the game: the store is opened again and GameData reloads from it.
    static void reopenStore() {
        tf::UserDefault::destroyInstance();
        GameData::getInstance()->initData();
    }
    static tf::UserDefault* store() { return tf::UserDefault::getInstance(); }
    static GameData* data() { return GameData::getInstance(); }

    // Lines of `log` that contain `text`.
    static int linesWith(const std::string& log, const std::string& text) {
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
            const size_t lineEnd = log.find('\n', at);
            ++count;
            if (lineEnd == std::string::npos) break;
            at = lineEnd;
        }
        return count;
    }

    TempFolder m_data;
    TempFolder m_res;

  private:
    std::string m_savedWritable;
    std::string m_savedRoot;
    std::vector<std::string> m_savedPaths;
};

}  // namespace tftest
