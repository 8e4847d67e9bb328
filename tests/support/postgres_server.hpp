// A real PostgreSQL server of the test's own: a cluster made with initdb in a temporary folder,
// listening only on a unix socket in that folder, stopped and removed with the fixture. Started
// once per test program and shared; each test gets a database of its own. As root the server
// runs as the `postgres` user, since PostgreSQL refuses to run as root.
#pragma once
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "support/temp_folder.hpp"

namespace sw::test {

class PostgresServer {
public:
    // The shared server, or null with the reason in *why (no initdb/pg_ctl here, or no start).
    static PostgresServer* shared(std::string* why) {
        static std::string reason;
        static std::unique_ptr<PostgresServer> server = start(reason);
        *why = reason;
        return server.get();
    }

    // A server of the caller's own, for a test that stops and starts it.
    static std::unique_ptr<PostgresServer> own(std::string* why) { return start(*why); }

    bool stop() { return run(bin_ + "/pg_ctl -D " + folder_.path + "/data -m fast -w stop >/dev/null 2>&1"); }
    bool start_again() { return run(start_command()); }

    // A new, empty database and the connection string for it.
    std::string fresh_database() {
        static std::atomic<int> next{0};
        const std::string name = "hall" + std::to_string(next++);
        run(bin_ + "/createdb -h " + folder_.path + " -U postgres " + name);
        return "postgresql:///" + name + "?host=" + folder_.path + "&user=postgres";
    }

    ~PostgresServer() { run(bin_ + "/pg_ctl -D " + folder_.path + "/data -m immediate -w stop >/dev/null 2>&1"); }
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

private:
    PostgresServer() = default;

    static std::string find_bin() {
        for (const char* dir : {"/usr/lib/postgresql/15/bin", "/usr/lib/postgresql/16/bin", "/usr/lib/postgresql/17/bin"})
            if (std::filesystem::exists(std::string(dir) + "/initdb") && std::filesystem::exists(std::string(dir) + "/pg_ctl"))
                return dir;
        return {};
    }

    static std::unique_ptr<PostgresServer> start(std::string& why) {
        std::unique_ptr<PostgresServer> s(new PostgresServer);
        s->bin_ = find_bin();
        if (s->bin_.empty()) {
            why = "PostgreSQL's initdb and pg_ctl are not installed (apt-get install postgresql)";
            return nullptr;
        }
        if (::geteuid() == 0) {
            const passwd* pw = ::getpwnam("postgres");
            if (!pw || ::chown(s->folder_.path.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
                why = "running as root, and there is no postgres user to run the server as";
                return nullptr;
            }
            s->as_ = "runuser -u postgres -- ";
        }
        const std::string& dir = s->folder_.path;
        if (!s->run(s->bin_ + "/initdb -D " + dir + "/data -A trust -U postgres --no-sync -E UTF8 >" + dir +
                    "/initdb.log 2>&1") ||
            !s->run(s->start_command())) {
            why = "the test's PostgreSQL server did not start (see " + dir + ")";
            return nullptr;
        }
        return s;
    }

    std::string start_command() const {
        const std::string& dir = folder_.path;
        return bin_ + "/pg_ctl -D " + dir + "/data -l " + dir + "/server.log -w -o \"-k " + dir +
               " -c listen_addresses='' -c fsync=off\" start >/dev/null 2>&1";
    }

    bool run(const std::string& command) const { return std::system((as_ + command).c_str()) == 0; }

    TempFolder folder_;
    std::string bin_, as_;
};

}  // namespace sw::test
