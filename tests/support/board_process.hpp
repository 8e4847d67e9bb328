// The real hall of fame for end-to-end tests: skywarden-board on 127.0.0.1 at a port the OS
// picks, keeping its hall in a folder of the test's, stopped when the test is done.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace sw::test {

class BoardProcess {
public:
    // `dir` holds the hall; its log goes to dir/board.log. url() is empty when it did not start.
    BoardProcess(const std::string& board, const std::string& dir) : log_(dir + "/board.log") {
        std::vector<std::string> args = {board, "--data", dir, "--listen", "127.0.0.1:0", "--workers", "1"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // It says where it serves once it listens.
        const std::regex serving(R"(serving (http://127\.0\.0\.1:\d+)/)");
        for (int i = 0; i < 1000 && pid_ > 0 && url_.empty(); ++i) {
            std::smatch m;
            const std::string text = log();
            if (std::regex_search(text, m, serving)) url_ = m[1];
            else std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~BoardProcess() { stop(); }
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;

    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    const std::string& url() const { return url_; }
    std::string log() const {
        std::ifstream in(log_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string log_, url_;
    pid_t pid_ = -1;
};

}  // namespace sw::test
