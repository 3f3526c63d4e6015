// A board's address taken apart, and the rule of which addresses the game may reach: https
// anywhere, plain http only to loopback and private addresses.
#pragma once

#include <string>
#include <string_view>

struct BoardAddress {
    bool https = false;
    std::string host;  // as written: a name, an IPv4 address, or an IPv6 address without brackets
    int port = 0;      // 0: the scheme's own
    std::string base;  // the path before /api/v1, without its last '/' ("" for the root)
};

// Takes `text` apart. False with `reason` when it is no address the game can use: not http or
// https, no host, a bad port, user names, queries, fragments, or plain http to a host that is
// neither loopback nor private (names other than localhost are not looked up for it).
bool ParseBoardAddress(std::string_view text, BoardAddress& address, std::string& reason);

// Whether `host` is a literal loopback or private address (or localhost): 127.0.0.0/8,
// 10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16, 169.254.0.0/16, ::1, fc00::/7, fe80::/10.
bool IsLoopbackOrPrivateHost(std::string_view host);

// The full address of `path` ("/api/v1/...") on the board.
std::string BoardUrl(const BoardAddress& address, std::string_view path);
