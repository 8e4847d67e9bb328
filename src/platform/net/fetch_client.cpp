// The HTTP client of the browser page: emscripten's fetch API, the browser's own request under
// it. Requests run in the browser while the page's frames go on; their answers come back on the
// page's one thread and are handed over by poll(), as the desktop's are.
#ifdef __EMSCRIPTEN__
#include "platform/net/fetch_client.hpp"

#include <emscripten/fetch.h>

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace sw::net {

struct FetchClient::Job {
    FetchClient* owner = nullptr;
    http::Request request;
    Done done;
    std::vector<std::string> header_words;
    std::vector<const char*> headers;
};

namespace {

long retry_after(emscripten_fetch_t* f) {
    const size_t n = emscripten_fetch_get_response_headers_length(f);
    if (n == 0 || n > 65536) return -1;
    std::string text(n + 1, '\0');
    emscripten_fetch_get_response_headers(f, text.data(), text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.size() < 12 || strncasecmp(line.c_str(), "retry-after:", 12) != 0) continue;
        char* stop = nullptr;
        const long s = std::strtol(line.c_str() + 12, &stop, 10);
        return stop != line.c_str() + 12 && s >= 0 ? s : -1;
    }
    return -1;
}

}  // namespace

FetchClient::FetchClient() = default;
FetchClient::~FetchClient() {
    // A fetch still under way calls back into a job that no longer has its owner.
    for (Job* j : running_) j->owner = nullptr;
}

void FetchClient::finished(emscripten_fetch_t* f) {
    std::unique_ptr<Job> job(static_cast<Job*>(f->userData));
    http::Response r;
    r.status = f->status;
    if (r.status == 0) r.error = "the browser could not reach the hall";
    if (uint64_t(f->numBytes) > http::max_answer_bytes) {
        r.status = 0;
        r.error = "the answer is too large";
    } else if (f->numBytes > 0) {
        r.body.assign(f->data, size_t(f->numBytes));
    }
    r.retry_after_s = r.status ? retry_after(f) : -1;
    emscripten_fetch_close(f);
    FetchClient* owner = job->owner;
    if (!owner) return;
    std::erase(owner->running_, job.get());
    owner->ready_.emplace_back(std::move(r), std::move(job->done));
}

void FetchClient::start(http::Request request, Done done) {
    auto job = std::make_unique<Job>();
    job->owner = this;
    job->request = std::move(request);
    job->done = std::move(done);
    for (const auto& [k, v] : job->request.headers) {
        job->header_words.push_back(k);
        job->header_words.push_back(v);
    }
    for (const std::string& w : job->header_words) job->headers.push_back(w.c_str());
    job->headers.push_back(nullptr);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, job->request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = unsigned(http::request_timeout_ms);
    attr.requestHeaders = job->headers.data();
    if (!job->request.body.empty()) {
        attr.requestData = job->request.body.data();
        attr.requestDataSize = job->request.body.size();
    }
    attr.onsuccess = &FetchClient::finished;
    attr.onerror = &FetchClient::finished;
    attr.userData = job.get();
    running_.push_back(job.get());
    const std::string url = job->request.url;
    job.release();  // the fetch's until it finishes
    emscripten_fetch(&attr, url.c_str());
}

void FetchClient::poll() {
    auto ready = std::move(ready_);
    ready_.clear();
    for (auto& [response, done] : ready)
        if (done) done(std::move(response));
}

size_t FetchClient::in_flight() const { return running_.size() + ready_.size(); }

}  // namespace sw::net
#endif
