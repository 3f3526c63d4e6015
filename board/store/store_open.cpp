// Choosing the store from the command line's address, and sharing connections among threads.
#include <string>

#include "board/store/pg_store.h"
#include "board/store/sqlite_store.h"
#include "board/store/store.h"

// Chooses a store by its address and shares its connections through a counted pool. Take hands out
// an idle connection or opens a new one through OpenStore, and the Lease's destructor brings it
// back. The mutex guards idle_ and open_, where open_ counts idle, leased and just-opening
// connections, so it stays within most_.
std::unique_ptr<Store> OpenStore(const std::string& database, const std::string& data_dir, std::string& error,
                                 bool migrate) {
    if (database.empty()) return OpenSqliteStore(data_dir, error, migrate);
    if (database.rfind("postgresql://", 0) != 0 && database.rfind("postgres://", 0) != 0) {
        error = "--database wants a postgresql:// address";
        return nullptr;
    }
    return OpenPgStore(database, error, migrate);
}

StorePool::StorePool(std::string database, std::string data_dir, std::unique_ptr<Store> first, int most)
    : database_(std::move(database)), data_dir_(std::move(data_dir)), most_(most) {
    if (first) {
        idle_.push_back(std::move(first));
        open_ = 1;
    }
}

StorePool::Lease::~Lease() {
    // Empty after a move or a failed Take; that Take has already given its place back, so nothing
    // is counted twice.
    if (!store_) return;
    std::lock_guard<std::mutex> lock(pool_.mutex_);
    if (store_->Usable()) pool_.idle_.push_back(std::move(store_));
    else --pool_.open_;  // lost: another is opened in its place
    pool_.returned_.notify_one();
}

StorePool::Lease StorePool::Take(std::string& error) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        returned_.wait(lock, [this] { return !idle_.empty() || open_ < most_; });
        if (!idle_.empty()) {
            std::unique_ptr<Store> s = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(s));
        }
        // Reserves the place before the lock is dropped, so opening a connection holds up no other
        // thread and most_ still holds.
        ++open_;
    }
    std::unique_ptr<Store> fresh = OpenStore(database_, data_dir_, error, false);
    if (!fresh) {
        std::lock_guard<std::mutex> lock(mutex_);
        --open_;
        returned_.notify_one();
    }
    return Lease(*this, std::move(fresh));
}
