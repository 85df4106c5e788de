/*
 * Checks that command line arguments are parsed into typed options and that bad ones are refused
 * with a message naming the option.
 */
#include <gtest/gtest.h>

#include "engine/core/LaunchOptions.h"

using engine::LaunchOptions;

TEST(LaunchOptions, ParsesEveryOption) {
    LaunchOptions o;
    std::string err;
    ASSERT_TRUE(LaunchOptions::Parse({"--headless", "--frames", "300", "--step", "0.02", "--data-dir", "/tmp/d",
                                      "--config", "c.json", "--seed", "7", "--log", "l.txt", "--screenshot",
                                      "s.png", "--script", "x.jsonl"},
                                     o, err))
        << err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 300);
    EXPECT_DOUBLE_EQ(o.step, 0.02);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.configFile, "c.json");
    // The seed is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.logFile, "l.txt");
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.script, "x.jsonl");
}

TEST(LaunchOptions, RejectsBadInputWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        // Only a part of the expected message, searched for within the full one.
        std::string error;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--step", "0"}, "--step needs seconds"},
        {{"--step", "abc"}, "--step needs seconds"},
        {{"--step", "0.5s"}, "--step needs seconds"},
        {{"--step", "1.5"}, "--step needs seconds"},
        {{"--step", "1e999"}, "--step needs seconds"},
        {{"--seed", "x"}, "--seed needs a whole number"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
    };
    // The step cases cover zero, plain text, trailing text as in "0.5s", a value that is too
    // large, and "1e999", which overflows a double. Options and message start fresh for each case.
    for (auto& c : cases) {
        LaunchOptions o;
        std::string err;
        EXPECT_FALSE(LaunchOptions::Parse(c.args, o, err));
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
}
