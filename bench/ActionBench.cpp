// One frame of 1000 nodes, each running the kind of actions the game gives its tiles and
// effects: an endless eased back-and-forth move, a fade sequence with a call at its end, and a
// rotation. Measures the Director's whole frame (scheduler, action manager, pool) without
// drawing.

#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kNodes = 1000;

void BM_UpdateNodesWithRunningActions(benchmark::State& state) {
    tf::Director::destroyInstance();
    tf::Director* director = tf::Director::getInstance();
    director->setFixedDeltaTime(1.f / 60.f);
    tf::Scene* scene = tf::Scene::create();
    director->runWithScene(scene);
    director->mainLoop();
    long calls = 0;
    for (int i = 0; i < kNodes; ++i) {
        tf::Node* node = tf::Node::create();
        node->setPosition(float(i % 480), float(i % 800));
        scene->addChild(node);
        auto* move = tf::MoveBy::create(0.5f, {40.f, 0.f});
        node->runAction(tf::RepeatForever::create(
            tf::Sequence::create(tf::EaseInOut::create(move, 2.f),
                                 tf::EaseInOut::create(move->reverse(), 2.f), nullptr)));
        node->runAction(tf::RepeatForever::create(
            tf::Sequence::create(tf::FadeTo::create(0.3f, 100), tf::FadeIn::create(0.3f),
                                 tf::CallFunc::create([&calls] { ++calls; }), nullptr)));
        node->runAction(tf::RepeatForever::create(tf::RotateBy::create(1.f, 360.f)));
    }
    director->mainLoop();
    for (auto _ : state) director->mainLoop();
    state.counters["nodes"] = kNodes;
    state.counters["calls"] = benchmark::Counter(double(calls));
    tf::Director::destroyInstance();
    tf::AutoreleasePool::getInstance().drain();
}
BENCHMARK(BM_UpdateNodesWithRunningActions)->Unit(benchmark::kMicrosecond);

}  // namespace
