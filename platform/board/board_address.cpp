// Board addresses: their parts and which of them the game may reach.
#include "platform/board/board_address.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
    return true;
}

// The cast to unsigned char matters: isalnum is undefined for the negative values a plain char can
// hold.
bool HostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

}  // namespace

bool IsLoopbackOrPrivateHost(std::string_view host) {
    std::string h(host);
    for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // ".localhost" is 10 characters, so the size test demands something in front of the dot.
    if (h == "localhost" || (h.size() > 10 && h.ends_with(".localhost"))) return true;
    in_addr v4{};
    if (inet_pton(AF_INET, h.c_str(), &v4) == 1) {
        const std::uint32_t a = ntohl(v4.s_addr);
        return (a >> 24) == 127 || (a >> 24) == 10 || (a >> 20) == (172u << 4 | 1) || (a >> 16) == (192u << 8 | 168) ||
               (a >> 16) == (169u << 8 | 254);
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, h.c_str(), &v6) == 1) {
        const unsigned char* b = v6.s6_addr;
        static const unsigned char kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        if (std::memcmp(b, kLoopback, 16) == 0) return true;
        // The mask drops the lowest bit, so both fc and fd match (fc00::/7).
        if ((b[0] & 0xFE) == 0xFC) return true;                  // unique local
        if (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) return true;  // link-local
        // An IPv4 address mapped into IPv6 is judged as itself.
        static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
        if (std::memcmp(b, kMapped, 12) == 0) {
            char text[INET_ADDRSTRLEN];
            if (inet_ntop(AF_INET, b + 12, text, sizeof text)) return IsLoopbackOrPrivateHost(text);
        }
    }
    return false;
}

// `reason` is written only on failure, and `address` may then be partly filled, so use it only
// after true.
bool ParseBoardAddress(std::string_view text, BoardAddress& address, std::string& reason) {
    address = {};
    std::string_view rest;
    if (StartsWithNoCase(text, "https://")) {
        address.https = true;
        rest = text.substr(8);
    } else if (StartsWithNoCase(text, "http://")) {
        rest = text.substr(7);
    } else {
        reason = "it does not start with https:// (or http:// for a board on this machine or a private network)";
        return false;
    }
    for (char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) {
            reason = "it holds spaces or control characters";
            return false;
        }
    const std::size_t path_at = rest.find('/');
    std::string_view authority = rest.substr(0, path_at);
    std::string_view path = path_at == std::string_view::npos ? std::string_view() : rest.substr(path_at);
    if (authority.find('@') != std::string_view::npos) {
        reason = "it holds a user name, which the board does not use";
        return false;
    }
    if (path.find_first_of("?#") != std::string_view::npos || authority.find_first_of("?#") != std::string_view::npos) {
        reason = "it holds a query or a fragment";
        return false;
    }
    std::string_view host, port;
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            reason = "its IPv6 address has no closing ']'";
            return false;
        }
        // The host is kept without its brackets; BoardUrl puts them back when it sees a colon.
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') {
                reason = "something follows its IPv6 address";
                return false;
            }
            port = after.substr(1);
        }
        in6_addr v6{};
        if (inet_pton(AF_INET6, std::string(host).c_str(), &v6) != 1) {
            reason = "its IPv6 address is not one";
            return false;
        }
    } else {
        // An IPv6 address without brackets fails here: "fe80::1" splits into host "fe80" and port
        // ":1", which the digit test refuses.
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
        for (char c : host)
            if (!HostCharacter(c)) {
                reason = "its host name holds a character a host name cannot";
                return false;
            }
    }
    if (host.empty()) {
        reason = "it names no host";
        return false;
    }
    // The ends_with test catches "host:", whose empty port would otherwise pass as none given. The
    // length and digit tests run before stoi, which would throw on text without digits or on a
    // number too large for int.
    if (!port.empty() || authority.ends_with(':')) {
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos ||
            std::stoi(std::string(port)) < 1 || std::stoi(std::string(port)) > 65535) {
            reason = "its port is not a number from 1 to 65535";
            return false;
        }
        address.port = std::stoi(std::string(port));
    }
    address.host = std::string(host);
    while (path.ends_with('/')) path.remove_suffix(1);
    // Either empty or starting with "/" and never ending in one: "/board//" becomes "/board", and
    // "/" becomes "".
    address.base = std::string(path);
    if (!address.https && !IsLoopbackOrPrivateHost(address.host)) {
        reason = "plain http is only for loopback and private addresses (127.0.0.1, 10.x, 192.168.x, ...); "
                 "use https:// for " + address.host;
        return false;
    }
    return true;
}

// `path` is appended as it stands, so it must bring its own leading "/". Port 0 means none was
// given; the parser refuses a written 0.
std::string BoardUrl(const BoardAddress& address, std::string_view path) {
    std::string url = address.https ? "https://" : "http://";
    if (address.host.find(':') != std::string::npos) url += "[" + address.host + "]";
    else url += address.host;
    if (address.port != 0) url += ":" + std::to_string(address.port);
    url += address.base;
    url += path;
    return url;
}
