#pragma once
// An engine on a small screen with one of the drawing frontends, for the tests that draw or take
// events through SDL. The test is skipped where no GL context can be made on the machine.
#include "engine/runtime/Engine.h"
#include "engine/runtime/Frontends.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace test {

class FrontendFixture : public ::testing::Test {
protected:
    using MakeFrontend = std::function<std::unique_ptr<eng::Frontend>(eng::Engine&, std::string&)>;

    // Call from SetUp, which goes on only while `frontend_` is set (else the test failed or is skipped).
    void start(int width, int height, MakeFrontend make, const eng::Engine::TypeRegistration& types = {})
    {
        eng::EngineConfig c;
        c.assetDir = EMBERLEAP_ASSET_DIR;
        c.windowWidth = width;
        c.windowHeight = height;
        c.language = "en";
        engine_ = std::make_unique<eng::Engine>(c);
        std::string error;
        ASSERT_TRUE(engine_->init(types, error)) << error;
        frontend_ = make(*engine_, error);
        if (!frontend_)
            GTEST_SKIP() << "no GL context can be made on this machine: " << error;
    }
    void TearDown() override { frontend_.reset(); }

    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::Frontend> frontend_;
};

} // namespace test
