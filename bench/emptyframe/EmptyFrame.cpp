// The baseline of the start-up measure: a program linked to the same libraries as tilefall
// that starts the way it does up to its view — resource root, 480 × 800 headless software
// view, a Director stepping 1/60 s — draws one frame of an empty scene, says "drawn" on
// standard output and ends. Argument: the resource folder.

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/Director.h"
#include "engine/platform/HeadlessView.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/startup/AppDelegate.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tilefall_empty_frame RESOURCE_DIR\n");
        return 2;
    }
    std::string root = std::filesystem::absolute(argv[1]).lexically_normal().string();
    if (root.back() != '/') root += '/';
    tf::FileUtils::getInstance()->setDefaultResourceRootPath(root);
    // The game's application object, as in tilefall, but its launch never runs.
    AppDelegate application;
    std::unique_ptr<tf::HeadlessView> view = tf::HeadlessView::create(480, 800);
    if (!view) return 1;
    application.setView(std::move(view));
    tf::Director* director = tf::Director::getInstance();
    director->setFixedDeltaTime(1.f / 60.f);
    director->setDesignResolutionWidth(480.f);
    director->runWithScene(tf::Scene::create());
    application.stepFrame();
    std::printf("drawn\n");
    std::fflush(stdout);
    tf::TextureCache::destroyInstance();
    tf::Director::destroyInstance();
    application.destroyView();
    SDL_Quit();
    return 0;
}
