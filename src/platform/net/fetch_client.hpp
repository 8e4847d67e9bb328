// The HTTP client of the browser page: emscripten's fetch API behind the engine's interface.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/http.hpp"

struct emscripten_fetch_t;

namespace sw::net {

class FetchClient final : public http::Client {
public:
    FetchClient();
    ~FetchClient() override;
    FetchClient(const FetchClient&) = delete;
    FetchClient& operator=(const FetchClient&) = delete;

    void start(http::Request request, Done done) override;
    void poll() override;
    size_t in_flight() const override;

private:
    struct Job;
    static void finished(emscripten_fetch_t* f);
    std::vector<Job*> running_;
    std::vector<std::pair<http::Response, Done>> ready_;
};

}  // namespace sw::net
