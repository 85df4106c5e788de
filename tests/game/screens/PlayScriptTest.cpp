// scripts/play as a new player runs it: the build's CDN tree served on loopback for the game's run,
// its address handed to the game, the server gone once the game ends.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// True when something accepts a TCP connection on this loopback port; a refused connection gives
// false. Port and address go in network byte order.
bool PortOpen(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool open = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return open;
}

TEST(PlayScript, ServesTheCdnOnLoopbackForTheRunAndStopsItAfter) {
    // The process id keeps parallel runs apart, and clearing the directory first removes leftovers
    // of an earlier process with the same id.
    fs::path dir = fs::temp_directory_path() / ("vt_play_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    { std::ofstream(dir / "mine.json") << R"({"seed.note": "kept"})"; }
    // Both display variables are unset to force the headless path, and five frames make the game
    // end by itself. Output and errors share one file, which is searched below.
    std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY VT_PLAY_NO_BUILD=1 VT_BUILD_DIR=" + std::string(VT_BINARY_DIR) +
        " VT_PLAY_CDN_LOG=" + (dir / "cdn.log").string() + " " + std::string(VT_SOURCE_DIR) +
        "/scripts/play --frames 5 --data-dir " + (dir / "data").string() + " --config " +
        (dir / "mine.json").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    // Blocks until the script exits, so the output is complete and the port is probed after the
    // run.
    int status = std::system(cmd.c_str());
    std::ifstream in(dir / "out.txt");
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("running headless"), std::string::npos) << "no display: the headless fallback";
    const std::string from = "levels from http://127.0.0.1:";
    size_t at = out.find(from);
    ASSERT_NE(at, std::string::npos) << out;
    at += from.size();
    size_t digits = out.find_first_not_of("0123456789", at);
    ASSERT_GT((digits == std::string::npos ? out.size() : digits), at) << out;
    int port = std::stoi(out.substr(at, digits - at));
    EXPECT_FALSE(PortOpen(port)) << "the server stops with the game";
    std::ifstream log(dir / "cdn.log");
    std::string served((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // The log must name the port the game printed, which ties this server to the address the game
    // was given.
    EXPECT_NE(served.find("Serving HTTP on 127.0.0.1 port " + std::to_string(port)), std::string::npos)
        << served;
    fs::remove_all(dir);
}

} // namespace
