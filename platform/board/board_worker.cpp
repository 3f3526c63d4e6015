// The link's worker thread.
#include "platform/board/board_worker.h"

void BoardWorker::Start(const BoardAddress& address) {
    Stop();
    address_ = address;
    stop_ = false;
    outstanding_ = 0;
    PrepareBoardHttp();
    thread_ = std::thread([this] { Loop(); });
}

void BoardWorker::Stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        asked_.clear();
    }
    wake_.notify_all();
    thread_.join();
    done_.clear();
    outstanding_ = 0;
}

void BoardWorker::Ask(std::uint64_t tag, BoardRequest request) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        asked_.emplace_back(tag, std::move(request));
    }
    ++outstanding_;
    wake_.notify_one();
}

bool BoardWorker::TakeDone(Done& done) {
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || done_.empty()) return false;
    done = std::move(done_.front());
    done_.pop_front();
    --outstanding_;
    return true;
}

void BoardWorker::Loop() {
    for (;;) {
        std::pair<std::uint64_t, BoardRequest> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !asked_.empty(); });
            if (stop_) return;
            job = std::move(asked_.front());
            asked_.pop_front();
        }
        BoardAnswer answer = SendBoardRequest(address_, job.second, stop_);
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) return;
        done_.push_back({job.first, std::move(answer)});
    }
}
