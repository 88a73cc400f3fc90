#pragma once
// Threads that take jobs in the order they are given, and futures that
// hand their results back: a table's rows computed on every core and
// written in their order by the thread that gave them.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace nelin {

class WorkerPool {
public:
    explicit WorkerPool(unsigned threads);
    // Jobs not yet begun are dropped; those under way are finished first.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The job's result, or its exception, when it is done.
    template <class Result>
    std::future<Result> Submit(std::function<Result()> job)
    {
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        std::future<Result> result = task->get_future();
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            jobs_.emplace_back([task] { (*task)(); });
        }
        wake_.notify_one();
        return result;
    }

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

} // namespace nelin
