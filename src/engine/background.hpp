// Work started on a worker thread and collected later, for start-up work that shares no state
// (painting the art, synthesising the sounds): what it makes is the same whichever thread
// makes it, so running it beside other work changes when it is ready, never what it is.
#pragma once
#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace sw {

// The result of `work()`, made on a thread of its own; made by whoever asks for it first when
// no thread can be had (a browser without threads, a process at its limit).
template <class Work>
std::future<std::invoke_result_t<Work>> in_background(Work work) {
#ifndef __EMSCRIPTEN__
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
    }
#endif
    return std::async(std::launch::deferred, std::move(work));
}

}  // namespace sw
