// The skywarden-board program itself: its command line, and a real process that serves on a port
// the system picks and stops cleanly on SIGTERM.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <thread>

#include "support/processes.hpp"
#include "support/temp_folder.hpp"

namespace sw::test {
namespace {

// Runs the real board executable and judges it from outside, by its exit code, its printed text
// and its answers on a socket. Command-line cases go through run_board, which waits for the
// program to end and collects both output streams. The serving test starts a process that stays
// up, learns its port from the log file, sends it one proper and one broken request, then ends it
// with SIGTERM. The log is read again after the exit.
struct Outcome {
    // Stays -1 when the program could not be started or did not end by a normal exit, so it
    // matches none of the expected codes.
    int code = -1;
    std::string text;
};

Outcome run_board(const std::string& args) {
    Outcome o;
    // The arguments pass through a shell, so a value with special characters has to carry its own
    // quotes. 2>&1 puts error messages into the same pipe as normal output.
    FILE* p = ::popen((std::string(SKYWARDEN_BOARD) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return o;
    char buf[4096];
    // Reads until the pipe closes before waiting for the exit; a program with much to say could
    // otherwise block on a full pipe.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) o.text.append(buf, n);
    const int status = ::pclose(p);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

// Sends raw bytes on a connection of their own and returns the answer's status line.
std::string status_line_for(int port, const std::string& request) {
    // A plain socket, because the request has to go out exactly as given, even when it is not
    // valid HTTP.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(uint16_t(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(s, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
        ::send(s, request.data(), request.size(), 0) == ssize_t(request.size())) {
        // Bounds the wait for an answer at 30 seconds, so a silent server yields an empty line
        // instead of a hung test.
        timeval wait{30, 0};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char buf[256];
        const ssize_t n = ::recv(s, buf, sizeof buf, 0);
        if (n > 0) answer.assign(buf, size_t(n));
    }
    ::close(s);
    // With no '\r' in the answer, find gives npos and the whole text is returned, which is empty
    // after a failed connection.
    return answer.substr(0, answer.find('\r'));
}

TEST(BoardProgram, ItsCommandLineIsCheckedBeforeAnythingStarts) {
    TempFolder folder;
    folder.put("file", "not a folder");
    struct Case {
        std::string args;
        int code;
        const char* says;
    };
    // Code 2 stands for a command line that is refused, code 1 for a valid one whose storage
    // cannot be opened. The path below "file" cannot be made because its parent is a plain file.
    // The database URL is in single quotes since the shell would take its '&' as an operator.
    const Case cases[] = {
        {"--help", 0, "--database URL"},
        {"--version", 0, "skywarden-board "},
        {"", 2, "give either --data DIR or --database URL"},
        {"--data a --database b", 2, "give either"},
        {"--data " + folder.path + " --listen nowhere", 2, "--listen takes HOST:PORT"},
        {"--data " + folder.path + " --listen 127.0.0.1:70000", 2, "--listen takes HOST:PORT"},
        {"--data " + folder.path + " --workers -1", 2, "--workers takes 0 to 1024"},
        {"--data " + folder.path + " --lease 0", 2, "--lease takes"},
        {"--data " + folder.path + " --frobnicate", 2, "unknown option --frobnicate"},
        {"--data " + folder.file("file") + "/hall", 1, "cannot make"},
        {"--database 'postgresql:///none?host=" + folder.path + "&connect_timeout=2'", 1, "cannot connect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = run_board(c.args);
        EXPECT_EQ(o.code, c.code) << o.text;
        EXPECT_NE(o.text.find(c.says), std::string::npos) << o.text;
    }
}

TEST(BoardProgram, ServesOnAPortOfItsOwnAndStopsOnSigterm) {
    TempFolder folder;
    // exec replaces the shell with the board, so pid is the board's own: the signal reaches it
    // directly and the exit status is its own.
    const pid_t pid = spawn({"/bin/sh", "-c",
                             "exec " + std::string(SKYWARDEN_BOARD) + " --data " + folder.file("hall") +
                                 " --listen 127.0.0.1:0 --workers 1 2>" + folder.file("log")});
    ASSERT_GT(pid, 0);
    int port = 0;
    const std::regex serving(R"(serving http://127\.0\.0\.1:(\d+)/)");
    // Looks up to 500 times, 10 ms apart, for the line that reveals the port chosen for ":0".
    for (int look = 0; look < 500 && port == 0; ++look) {
        std::smatch m;
        const std::string log = folder.get("log");
        if (std::regex_search(log, m, serving)) port = std::stoi(m[1]);
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(port, 0) << folder.get("log");
    httplib::Client c("127.0.0.1", port);
    const httplib::Result health = c.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    // A request line that does not parse is refused before any handler starts its clock: its
    // line says so rather than give the time since the last request or since the machine started.
    EXPECT_EQ(status_line_for(port, "BROKEN\r\n\r\n"), "HTTP/1.1 400 Bad Request");
    ::kill(pid, SIGTERM);
    // Waiting for the exit first means the log read below holds all that the program wrote.
    EXPECT_EQ(wait_exit(pid), 0) << folder.get("log");
    const std::string log = folder.get("log");
    // The line breaks at both ends make the pattern match a complete log line, not a piece of one.
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\nGET /healthz 200 [0-9.]+ms\n)"))) << "one line per request\n" << log;
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\n[^\n]* 400 -\n)"))) << log;
}

}  // namespace
}  // namespace sw::test
