#pragma once
// A clean engine for each test: empty world, virtual time at 60 frames a second, fixture resources.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/headless/HeadlessPlatform.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTest();
        engine::Resources::SetRoots({std::string(BAKESHOP_TEST_DIR) + "/fixtures/engine"});
        engine::Screen::SetSize(720, 1280);
        engine::Camera::main() = engine::Camera{};
    }
    void TearDown() override { engine::Engine::ResetForTest(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Frame(platform);
    }
    engine::headless::HeadlessPlatform platform{1.0 / 60.0};
};
