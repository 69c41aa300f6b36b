#pragma once

#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace TVKParser {

// Runs work(worker) for every worker from 0 to count - 1, worker 0 on the calling thread and each other on
// a thread of its own, and rethrows the first failure once every worker has returned.
template <typename Work>
void onThreads(std::size_t count, Work&& work) {
    if (count == 0) {
        return;
    }
    std::vector<std::exception_ptr> failures(count);
    {
        std::vector<std::jthread> workers;
        workers.reserve(count - 1);
        try {
            for (std::size_t worker = 1; worker < count; ++worker) {
                workers.emplace_back([&work, &failures, worker] {
                    try {
                        work(worker);
                    } catch (...) {
                        failures[worker] = std::current_exception();
                    }
                });
            }
        } catch (...) {
            failures[0] = std::current_exception(); // no thread to be had: the started ones still finish
        }
        if (!failures[0]) {
            try {
                work(0);
            } catch (...) {
                failures[0] = std::current_exception();
            }
        }
    } // joins every worker
    for (const auto& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

} // namespace TVKParser
