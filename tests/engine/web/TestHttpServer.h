// Starts tests/engine/web/loopback_server.py (or another server script) on a free loopback port for
// one test and stops it at the end (its stdin is a pipe; closing it ends the server). Also makes a throw-away
// CA and server certificate with openssl for the HTTPS cases.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/web/WebClient.h"
#include "support/RealTimeWait.h"

extern char** environ;

namespace vt_test {

class TestHttpServer {
public:
    TestHttpServer(const std::string& root, const std::string& cert = "", const std::string& key = "") {
        std::string script = std::string(VT_SOURCE_DIR) + "/tests/engine/web/loopback_server.py";
        std::vector<std::string> args = {"python3", script, "--root", root};
        if (!cert.empty()) args.insert(args.end(), {"--cert", cert, "--key", key});
        Spawn(args);
    }
    // Another loopback server script that prints "PORT <n>" once listening: python3 with `args`.
    struct Script {
        std::vector<std::string> args;
    };
    explicit TestHttpServer(Script script) {
        script.args.insert(script.args.begin(), "python3");
        Spawn(script.args);
    }
    ~TestHttpServer() { Stop(); }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;
    void Stop() {
        if (_stdin >= 0) close(_stdin);
        _stdin = -1;
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            int st = 0;
            waitpid(_pid, &st, 0);
        }
        _pid = -1;
    }
    int port() const { return _port; }
    bool ok() const { return _port > 0; }
    std::string Url(const std::string& path, const char* scheme = "http",
                    const char* host = "127.0.0.1") const {
        return std::string(scheme) + "://" + host + ":" + std::to_string(_port) + path;
    }

private:
    void Spawn(std::vector<std::string> args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&_pid, "python3", &fa, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        close(out[1]);
        _stdin = in[1];
        FILE* f = fdopen(out[0], "r");
        char line[64] = {0};
        if (f && fgets(line, sizeof line, f)) std::sscanf(line, "PORT %d", &_port);
        if (f) fclose(f);
    }

    pid_t _pid = -1;
    int _stdin = -1;
    int _port = 0;
};

// A CA and a server certificate for "localhost" only (so 127.0.0.1 is a wrong host name), signed by it.
struct TestCertificates {
    std::string caFile, certFile, keyFile;
    bool ok = false;
    explicit TestCertificates(const std::filesystem::path& dir) {
        std::filesystem::create_directories(dir);
        auto d = dir.string();
        std::string cmd =
            "(cd '" + d +
            "' && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Vt Test CA' "
            "-keyout ca.key -out ca.pem && "
            "openssl req -newkey rsa:2048 -nodes -subj '/CN=localhost' -keyout server.key -out server.csr && "
            "printf 'subjectAltName=DNS:localhost\\nbasicConstraints=CA:FALSE\\n' > ext.cnf && "
            "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile "
            "ext.cnf "
            "-out server.pem)";
        ok = std::system((cmd + " >/dev/null 2>&1").c_str()) == 0;
        caFile = d + "/ca.pem";
        certFile = d + "/server.pem";
        keyFile = d + "/server.key";
    }
};

// Polls the web client until `done` holds or `seconds` of wall time pass.
template <class F> bool PollUntil(F done, double seconds = OutsideWaitSeconds) {
    return StepUntilInTime([] { engine::WebClient::Instance().Poll(); }, done, seconds);
}

// A few more passes of the web client with nothing awaited: what is finished has had its chance to
// report (again) by then.
inline void PollPasses(int passes = 10) {
    for (int i = 0; i < passes; ++i)
        engine::WebClient::Instance().Poll();
}

} // namespace vt_test
