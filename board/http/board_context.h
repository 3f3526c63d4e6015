// What every request handler of one board process shares: its settings, its connections to the
// store, the daily secret and the upload rate limiter.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "board/store/store.h"

struct BoardSettings {
    std::string data_dir;
    std::string database;         // "" for the embedded store
    std::string listen = "127.0.0.1:8080";
    std::string web_dir;          // the browser build, served under /play/, or ""
    int upload_rate = 30;         // uploads a minute from one address
    int verifiers = -1;           // -1: one for each core
    std::int64_t queue_limit = 10000;
    int lease_seconds = 60;       // how long a verifier holds a job before another may take it
    int threads = 256;            // request threads: a kept-alive connection holds one while it lasts
    std::string verify_program;   // the verifier's child program
};

// Uploads a minute from each address, as a bucket refilled evenly.
class UploadLimiter {
public:
    explicit UploadLimiter(int per_minute) : per_minute_(per_minute) {}
    // True when the address may upload now; else `retry_after` is the seconds until it may.
    bool Take(const std::string& address, double now, int& retry_after);

private:
    struct Bucket {
        double tokens;
        double at;
    };
    int per_minute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

struct BoardContext {
    BoardSettings settings;
    std::string daily_secret;
    StorePool* stores;
    UploadLimiter limiter;
};
