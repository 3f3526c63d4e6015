// The board's requests over libcurl.
#include "platform/board/board_http.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace {

// Runs one blocking request on the caller's thread and sorts its end into the three outcomes of
// BoardAnswer. SendBoardRequest sets up a fresh curl handle, and while curl_easy_perform runs,
// libcurl calls TakeBytes with the body and Progress to look at `stop`; both work on the same
// Transfer, which lives on the sender's stack. PrepareBoardHttp must have run once before.
constexpr long kConnectSeconds = 10;
constexpr long kWholeSeconds = 120;

struct Transfer {
    std::string body;
    std::size_t limit;
    bool too_large = false;
    const std::atomic<bool>* stop;
};

// Returning a count other than the one given makes libcurl end the transfer with an error.
// `too_large` tells this apart from a lost connection afterwards. A body of exactly `limit` bytes
// still passes.
std::size_t TakeBytes(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body.size() + n > t->limit) {
        t->too_large = true;
        return 0;  // ends the transfer
    }
    t->body.append(data, n);
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stop->load() ? 1 : 0;
}

}  // namespace

void PrepareBoardHttp() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

BoardAnswer SendBoardRequest(const BoardAddress& address, const BoardRequest& request,
                             const std::atomic<bool>& stop) {
    BoardAnswer answer;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        answer.problem = "libcurl could not start a request";
        return answer;
    }
    Transfer transfer{{}, request.limit, false, &stop};
    const std::string url = BoardUrl(address, request.path);
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // Only the scheme the address names, and never to another address.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, address.https ? "https" : "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Timeouts must work without signals when several threads make requests.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // "*" turns off proxies, those from environment variables included.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stalled_seconds));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(kConnectSeconds, static_cast<long>(request.stalled_seconds)));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kWholeSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, TakeBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Progress calls are off by default; without this line `stop` would go unseen during a
    // transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "blazewick");
    curl_slist* headers = nullptr;
    if (request.post) {
        headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
        headers = curl_slist_append(headers, ("Blazewick-Name: " + request.name).c_str());
        headers = curl_slist_append(headers, ("Blazewick-Key: " + request.key).c_str());
        // An empty value takes out the header libcurl may add by itself, and with it the wait for
        // the server's go-ahead.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps the pointer and does not copy, so request.body must stay as it is until
        // the transfer ends. The size is given because the bytes may hold zeros.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Tested before `code`, because a transfer ended by TakeBytes also shows up there as an error
    // and would pass for an unreachable board.
    if (transfer.too_large) {
        answer.outcome = BoardAnswer::Hostile;
        answer.problem = "the board's answer is larger than " + std::to_string(request.limit / 1024) + " KB";
    } else if (code != CURLE_OK) {
        answer.problem = stop.load() ? "the game stopped asking" : (error[0] ? error : curl_easy_strerror(code));
    } else if (status >= 300 && status < 400) {
        answer.outcome = BoardAnswer::Hostile;
        char* location = nullptr;
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
        answer.status = status;
        answer.problem = "the board sends the game elsewhere (" + std::to_string(status) +
                         (location ? std::string(" to ") + location : std::string()) + "), which the game never follows";
    } else {
        answer.outcome = BoardAnswer::Answered;
        answer.status = status;
        answer.body = std::move(transfer.body);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return answer;
}
