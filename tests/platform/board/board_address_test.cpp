// Which board addresses the game may reach, and how it reads them.
#include <gtest/gtest.h>

#include <string>

#include "platform/board/board_address.h"
#include "platform/board/board_link.h"

namespace {

// Runs each address through the parser and checks either the URL built from it or the reason it is
// refused. The cases sit on the edges of the rules: 172.31 is the last private range of its block
// and 172.32 is refused, and ports 0 and 65536 lie just outside the valid ones. An IPv4 address
// mapped into IPv6 is judged by the IPv4 address inside it. The accepted cases also show that the
// scheme comes out in lower case, that a path is kept in front of the API path, and that a final
// slash is not doubled.
TEST(BoardAddress, HttpsAnywhereAndPlainHttpOnlyToLoopbackAndPrivateAddresses) {
    struct Case {
        const char* address;
        const char* url;     // of /api/v1/daily, or nullptr when refused
        const char* reason;  // part of the refusal
    };
    const Case cases[] = {
        {"https://board.example", "https://board.example/api/v1/daily", ""},
        {"HTTPS://board.example:8443/games/", "https://board.example:8443/games/api/v1/daily", ""},
        {"https://[2001:db8::1]:9", "https://[2001:db8::1]:9/api/v1/daily", ""},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/api/v1/daily", ""},
        {"http://localhost:1", "http://localhost:1/api/v1/daily", ""},
        {"http://10.1.2.3", "http://10.1.2.3/api/v1/daily", ""},
        {"http://172.16.0.1", "http://172.16.0.1/api/v1/daily", ""},
        {"http://172.31.255.255", "http://172.31.255.255/api/v1/daily", ""},
        {"http://192.168.1.4:8080/", "http://192.168.1.4:8080/api/v1/daily", ""},
        {"http://169.254.9.9", "http://169.254.9.9/api/v1/daily", ""},
        {"http://[::1]:8080", "http://[::1]:8080/api/v1/daily", ""},
        {"http://[fd12::5]", "http://[fd12::5]/api/v1/daily", ""},
        {"http://[fe80::1]", "http://[fe80::1]/api/v1/daily", ""},
        {"http://[::ffff:127.0.0.1]", "http://[::ffff:127.0.0.1]/api/v1/daily", ""},
        {"http://172.32.0.1", nullptr, "plain http is only for loopback and private addresses"},
        {"http://8.8.8.8", nullptr, "use https:// for 8.8.8.8"},
        {"http://board.example", nullptr, "plain http is only for loopback and private addresses"},
        {"http://[::ffff:8.8.8.8]", nullptr, "plain http is only"},
        {"http://[2001:db8::1]", nullptr, "plain http is only"},
        {"ftp://board.example", nullptr, "does not start with https://"},
        {"board.example", nullptr, "does not start with https://"},
        {"https://", nullptr, "names no host"},
        {"https://:80", nullptr, "names no host"},
        {"https://user@board.example", nullptr, "user name"},
        {"https://board.example:0", nullptr, "port"},
        {"https://board.example:65536", nullptr, "port"},
        {"https://board.example:", nullptr, "port"},
        {"https://board.example/?a=1", nullptr, "query"},
        {"https://board.example/#top", nullptr, "fragment"},
        {"https://bo ard.example", nullptr, "spaces"},
        {"https://[::1", nullptr, "closing"},
        {"https://[nothing]", nullptr, "IPv6"},
        {"https://bo%61rd.example", nullptr, "host name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        BoardAddress address;
        std::string reason;
        const bool taken = ParseBoardAddress(c.address, address, reason);
        // A null url marks a case that must be refused. The parser's reason is printed if the two
        // disagree.
        EXPECT_EQ(taken, c.url != nullptr) << reason;
        if (taken) {
            EXPECT_EQ(BoardUrl(address, "/api/v1/daily"), c.url);
            // BoardAddressRefusal answers the same question without giving out the address: an
            // empty string means accepted, otherwise it is the parser's own reason word for word.
            EXPECT_EQ(BoardAddressRefusal(c.address), "");
        } else {
            // The table holds only a telling part of each reason, so the rest of the wording may
            // change without touching the cases.
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
            EXPECT_EQ(BoardAddressRefusal(c.address), reason);
        }
    }
}

TEST(BoardAddress, AnEmptyAddressStartsNothingAndARefusedOneSaysWhy) {
    BoardLinkConfig config;
    std::string error;
    // The config's address is empty by default, which means the board is off. That is a success
    // and not an error, so callers must ask BoardLinkRunning to learn whether a link exists.
    EXPECT_TRUE(StartBoardLink(config, error));
    EXPECT_FALSE(BoardLinkRunning());
    config.address = "http://203.0.113.9:80";
    EXPECT_FALSE(StartBoardLink(config, error));
    EXPECT_FALSE(BoardLinkRunning());
    // The parser's reason comes wrapped in a sentence that names the address as it was given, port
    // included, while the advice at the end names the host alone.
    EXPECT_EQ(error, "the board address http://203.0.113.9:80 is not used: plain http is only for loopback and "
                     "private addresses (127.0.0.1, 10.x, 192.168.x, ...); use https:// for 203.0.113.9");
    // Off, a kept run is neither queued nor given a state, and a fetch says why it fails.
    EXPECT_TRUE(QueueRunForBoard("/nonexistent/run-20270101-000000-00-00000001.replay", error));
    // Queueing reported success above although the board is off, so this state is what shows that
    // the run was not taken.
    EXPECT_EQ(BoardStateOfRun("run-20270101-000000-00-00000001.replay").kind, BoardRunKind::NotQueued);
    RequestBoardList("open");
    // The failure is there straight after the request, with no waiting, since no link is running
    // to fetch the list.
    EXPECT_EQ(BoardListState().fetch, BoardFetch::Failed);
    EXPECT_EQ(BoardListState().reason, "no board is set");
}

// The two numbers are the rank and the number of places, and only a verified run shows them. The
// reason is shown for a refused run but not for a waiting one, whose "no connection" becomes the
// general wording. A run that was not queued has no text at all.
TEST(BoardAddress, EachStateHasItsOwnWords) {
    EXPECT_EQ(BoardRunStateText({BoardRunKind::NotQueued, 0, 0, ""}), "");
    EXPECT_EQ(BoardRunStateText({BoardRunKind::Sending, 0, 0, ""}), "sending");
    EXPECT_EQ(BoardRunStateText({BoardRunKind::Waiting, 0, 0, "no connection"}), "waiting for the board");
    EXPECT_EQ(BoardRunStateText({BoardRunKind::Verified, 12, 340, ""}), "verified: rank 12 of 340");
    EXPECT_EQ(BoardRunStateText({BoardRunKind::Refused, 0, 0, "the name belongs to another player"}),
              "refused: the name belongs to another player");
}

}  // namespace
