// Choosing the store from the command line's address, and sharing connections among threads.
#include <string>

#include "board/store/pg_store.h"
#include "board/store/sqlite_store.h"
#include "board/store/store.h"

std::unique_ptr<Store> OpenStore(const std::string& database, const std::string& data_dir, std::string& error) {
    if (database.empty()) return OpenSqliteStore(data_dir, error);
    if (database.rfind("postgresql://", 0) != 0 && database.rfind("postgres://", 0) != 0) {
        error = "--database wants a postgresql:// address";
        return nullptr;
    }
    return OpenPgStore(database, error);
}

StorePool::StorePool(std::string database, std::string data_dir, std::unique_ptr<Store> first)
    : database_(std::move(database)), data_dir_(std::move(data_dir)) {
    if (first) idle_.push_back(std::move(first));
}

StorePool::Lease::~Lease() {
    if (!store_) return;
    std::lock_guard<std::mutex> lock(pool_.mutex_);
    pool_.idle_.push_back(std::move(store_));
}

StorePool::Lease StorePool::Take(std::string& error) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!idle_.empty()) {
            std::unique_ptr<Store> s = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(s));
        }
    }
    return Lease(*this, OpenStore(database_, data_dir_, error));
}
