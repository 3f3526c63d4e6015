// The link's worker thread.
#include "platform/board/board_worker.h"

// Any earlier thread is joined first, and each thread gets its own new Shared, so a stop flag or
// leftover answer of the old one cannot reach the new one.
void BoardWorker::Start(const BoardAddress& address) {
    Stop();
    shared_ = std::make_shared<Shared>();
    shared_->address = address;
    outstanding_ = 0;
    PrepareBoardHttp();
    thread_ = std::thread(Loop, shared_);
}

void BoardWorker::Stop(bool wait) {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        // Set under the lock so that Loop cannot test its wait condition, miss the change and then
        // sleep through the notify.
        shared_->stop = true;
        shared_->asked.clear();
    }
    shared_->wake.notify_all();
    if (wait) thread_.join();
    else thread_.detach();
    // Lets go of the owner's share only: a detached Loop holds its own, so the mutex and queues
    // outlive this call.
    shared_.reset();
    outstanding_ = 0;
}

void BoardWorker::Ask(std::uint64_t tag, BoardRequest request) {
    if (!shared_) return;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->asked.emplace_back(tag, std::move(request));
    }
    ++outstanding_;
    shared_->wake.notify_one();
}

bool BoardWorker::TakeDone(Done& done) {
    if (!shared_) return false;
    // A lock held by the worker looks the same as no answer yet; the caller simply asks again
    // later.
    std::unique_lock<std::mutex> lock(shared_->mutex, std::try_to_lock);
    if (!lock.owns_lock() || shared_->done.empty()) return false;
    done = std::move(shared_->done.front());
    shared_->done.pop_front();
    --outstanding_;
    return true;
}

void BoardWorker::Loop(std::shared_ptr<Shared> shared) {
    for (;;) {
        std::pair<std::uint64_t, BoardRequest> job;
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->stop || !shared->asked.empty(); });
            if (shared->stop) return;
            job = std::move(shared->asked.front());
            shared->asked.pop_front();
        }
        // Made with the mutex free, so Ask and TakeDone go on working during a slow request. The
        // stop flag is atomic because it is handed over here outside the lock.
        BoardAnswer answer = SendBoardRequest(shared->address, job.second, shared->stop);
        std::lock_guard<std::mutex> lock(shared->mutex);
        if (shared->stop) return;
        shared->done.push_back({job.first, std::move(answer)});
    }
}
