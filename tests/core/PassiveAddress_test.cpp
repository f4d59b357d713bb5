/*
 * Checks the passive-mode helpers for FTP data connections. These parse a 227 reply into a host
 * and port, choose which host to connect to when the announced address and the control
 * connection's peer differ, classify addresses, format a PORT argument, and turn a remote file
 * name into a path under a local folder.
 */
#include "net/DownloadFile.h"
#include "net/PassiveAddress.h"

#include <gtest/gtest.h>

using namespace sitekeep;

TEST(PassiveAddress, ReplyGivesAddressAndPort)
{
    // The port is the high byte times 256 plus the low byte: 4 × 256 + 1 = 1025.
    auto endpoint = ParsePassiveReply("227 Entering Passive Mode (192,168,1,10,4,1)");
    ASSERT_TRUE(endpoint);
    EXPECT_EQ(endpoint->host, "192.168.1.10");
    EXPECT_EQ(endpoint->port, 1025);
    // Text after the closing parenthesis is accepted; 255 × 256 + 255 = 65535.
    endpoint = ParsePassiveReply("227 Entering Passive Mode (127,0,0,1,255,255).");
    ASSERT_TRUE(endpoint);
    EXPECT_EQ(endpoint->port, 65535);
    // Rejected: no or misordered parentheses, five or seven numbers, a non-digit, a part above
    // 255, an empty part, and empty parentheses.
    for (const char* bad : {"227 Entering Passive Mode 192,168,1,10,4,1", "227 (192,168,1,10,4,1",
                            "227 )192,168,1,10,4,1(", "227 (192,168,1,10,4)", "227 (192,168,1,10,4,1,7)",
                            "227 (192,168,x,10,4,1)", "227 (300,168,1,10,4,1)", "227 (192,168,1,10,4,)", "227 ()"})
        EXPECT_FALSE(ParsePassiveReply(bad)) << bad;
}

TEST(PassiveAddress, UnroutableAddressesAreFollowedOnlyToTheirOwnKind)
{
    struct Case
    {
        const char* announced;
        const char* peer;
        const char* chosen;
    };
    // A routable announced address is always used. An unroutable one is used only when the peer is
    // of the same kind, with IPv4 and IPv6 loopback counted alike; otherwise the peer's address is
    // used.
    const Case cases[] = {
        {"10.0.0.5", "127.0.0.1", "127.0.0.1"},             // a site behind NAT seen over loopback
        {"192.168.1.10", "93.184.216.34", "93.184.216.34"}, // NAT: inside address announced
        {"192.168.1.10", "192.168.1.1", "192.168.1.10"},    // both on a private network
        {"127.0.0.1", "127.0.0.1", "127.0.0.1"},
        {"127.0.0.1", "::1", "127.0.0.1"},
        {"127.0.0.1", "93.184.216.34", "93.184.216.34"}, // a remote server cannot aim at our loopback
        {"169.254.1.1", "10.0.0.1", "10.0.0.1"},
        {"0.0.0.0", "93.184.216.34", "93.184.216.34"},
        {"224.0.0.1", "93.184.216.34", "93.184.216.34"},
        {"240.0.0.1", "93.184.216.34", "93.184.216.34"},
        {"100.64.0.1", "93.184.216.34", "93.184.216.34"},
        {"93.184.216.34", "127.0.0.1", "93.184.216.34"}, // a bouncer announces the real site
        {"93.184.216.35", "93.184.216.34", "93.184.216.35"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChoosePassiveHost(c.announced, c.peer), c.chosen) << c.announced << " via " << c.peer;
    EXPECT_EQ(ClassifyAddress("172.31.255.255"), AddressKind::Private);
    EXPECT_EQ(ClassifyAddress("172.32.0.1"), AddressKind::Routable);
    EXPECT_EQ(ClassifyAddress("fe80::1"), AddressKind::LinkLocal);
    // An IPv4-mapped IPv6 address is classified by the IPv4 address it carries.
    EXPECT_EQ(ClassifyAddress("::ffff:10.1.2.3"), AddressKind::Private);
    EXPECT_EQ(ClassifyAddress("host.example"), AddressKind::Invalid);
}

TEST(PassiveAddress, PortArgumentAndLocalFileName)
{
    EXPECT_EQ(FormatPortArgument("10.1.2.3", 1025), "10,1,2,3,4,1");
    EXPECT_EQ(FormatPortArgument("127.0.0.1", 65535), "127,0,0,1,255,255");

    const std::pair<const char*, const char*> names[] = {
        {"notes.txt", "/tmp/x/notes.txt"},
        {"/pub/release/file.nfo", "/tmp/x/file.nfo"},
        {"../../.bashrc", "/tmp/x/.bashrc"},
        {"a b.txt", "/tmp/x/a b.txt"},
        {"", ""},
        {"/pub/", ""},
        {".", ""},
        {"..", ""},
        {"/pub/..", ""},
    };
    // Only the last path component is kept. An empty name, a trailing slash, "." or ".." gives an
    // empty path, which means the file is refused.
    for (const auto& [remote, local] : names)
        EXPECT_EQ(LocalFilePath("/tmp/x/", remote), local) << remote;
    // A name holding an embedded NUL byte is refused too.
    EXPECT_EQ(LocalFilePath("/tmp/x/", std::string("..\0x", 4)), "");
}
