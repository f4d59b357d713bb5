/*
 * Checks the readers of three update pages: the version page, the download page and the public
 * message page, plus IsWebAddress and PageAddress. Each reader takes the page text and returns a
 * kind, what to show (nothing, a notice or a popup) and the text or address to use. A first line
 * starting with an HTML tag such as <HTML>, <!DOCTYPE or <html, even after spaces, makes the page
 * inactive, and an empty first line makes it empty. The message reader also takes and returns the
 * remembered message id, which is how each message is shown only once.
 */
#include "update/LatestPage.h"
#include "update/MessagePage.h"
#include "update/VersionPage.h"
#include "update/WebAddress.h"

#include <gtest/gtest.h>

using namespace sitekeep::update;

namespace {

// The text expected for a newer version: a header, the current and new versions, then the page's
// remaining lines, each ended with CRLF whatever line ends the page used.
const char* const kNews = "NEW VERSION AVAILABLE \r\n\r\n"
                          "CURRENT VERSION : 0.9\r\n"
                          "NEW VERSION : 1.0\r\n"
                          "Faster lists\r\n"
                          "Fewer bugs\r\n";

} // namespace

// A newer version gets a popup only when showResult is set. Latest, inactive and empty pages get a
// notice when showNotices is set as well, and nothing when it is not.
TEST(VersionPage, Outcomes)
{
    using K = VersionResult::Kind;
    struct Case
    {
        std::string page;
        bool showResult, showNotices;
        K kind;
        Show show;
        std::string text;
    } cases[] = {
        // A manual check says everything; the automatic one only the news.
        {"0.9\n", true, true, K::Latest, Show::Notice, "YOU HAVE THE LATEST VERSION"},
        {"0.9", true, false, K::Latest, Show::Nothing, "YOU HAVE THE LATEST VERSION"},
        {"0.9\r\nignored\r\n", true, true, K::Latest, Show::Notice, "YOU HAVE THE LATEST VERSION"},
        {"1.0\nFaster lists\nFewer bugs\n", true, true, K::Newer, Show::Popup, kNews},
        {"1.0\r\nFaster lists\r\nFewer bugs", true, false, K::Newer, Show::Popup, kNews},
        {"1.0\nFaster lists\nFewer bugs\n", false, false, K::Newer, Show::Nothing, kNews},
        {"0.9 beta\n", true, false, K::Newer, Show::Popup,
         "NEW VERSION AVAILABLE \r\n\r\nCURRENT VERSION : 0.9\r\nNEW VERSION : 0.9 beta\r\n"},
        // Pages the web server made instead of the text file.
        {"<HTML>\n<BODY>gone</BODY>\n", true, true, K::Inactive, Show::Notice, "VERSION PAGE NOT ACTIVE"},
        {"<HTML>", true, false, K::Inactive, Show::Nothing, "VERSION PAGE NOT ACTIVE"},
        {"<!DOCTYPE html>\n<html><body>Not here</body></html>\n", true, true, K::Inactive, Show::Notice,
         "VERSION PAGE NOT ACTIVE"},
        {"  <html lang=\"en\">\n", true, true, K::Inactive, Show::Notice, "VERSION PAGE NOT ACTIVE"},
        // Nothing to compare is a failure, not a new version called "".
        {"", true, true, K::Empty, Show::Notice, "The version page is empty."},
        {"\n1.0\n", true, false, K::Empty, Show::Nothing, "The version page is empty."},
    };
    for (const Case& c : cases) {
        // Only the first line is compared, as exact text, so "0.9 beta" counts as newer. The later
        // lines become the news text for a newer version and are ignored otherwise.
        const VersionResult r = ReadVersionPage(c.page, c.showResult, c.showNotices);
        EXPECT_EQ(r.kind, c.kind) << c.page;
        EXPECT_EQ(r.show, c.show) << c.page;
        EXPECT_EQ(r.text, c.text) << c.page;
    }
}

TEST(LatestPage, OnlyWebAddressesAreOpened)
{
    using K = LatestResult::Kind;
    // The refusal message ends with the rejected address itself.
    const std::string refused = "The download page is not a web address (only http and https are opened): ";
    struct Case
    {
        std::string page;
        K kind;
        std::string address;
        std::string message;
    } cases[] = {
        {"https://downloads.example.org/sitekeep/\nfurther lines\n", K::Open, "https://downloads.example.org/sitekeep/",
         ""},
        {"HTTP://127.0.0.1:8080/get?v=1.0\r\n", K::Open, "HTTP://127.0.0.1:8080/get?v=1.0", ""},
        {"<HTML>\n", K::Inactive, "<HTML>", "DOWNLOAD LATEST PAGE NOT ACTIVE"},
        {"file:///etc/passwd\n", K::Refused, "file:///etc/passwd", refused + "file:///etc/passwd"},
        {"/usr/bin/xterm", K::Refused, "/usr/bin/xterm", refused + "/usr/bin/xterm"},
        {"javascript:alert(1)", K::Refused, "javascript:alert(1)", refused + "javascript:alert(1)"},
        {"", K::Refused, "", "The download page gives no address."},
    };
    for (const Case& c : cases) {
        // Only the first line is taken as the address. A scheme other than http or https, a bare
        // path or an empty page gives Refused.
        const LatestResult r = ReadLatestPage(c.page);
        EXPECT_EQ(r.kind, c.kind) << c.page;
        EXPECT_EQ(r.address, c.address) << c.page;
        EXPECT_EQ(r.message, c.message) << c.page;
    }
}

TEST(WebAddress, SchemesAndHosts)
{
    struct Case
    {
        const char* address;
        bool web;
    } cases[] = {
        {"http://example.org", true},
        {"https://example.org/sitekeep/", true},
        {"HtTpS://127.0.0.1:8443/x", true},
        {"http://user@host/", true},
        {"http://[::1]:8080/", true},
        {"ftp://example.org/", false},
        {"file:///etc/passwd", false},
        {"mailto:someone@example.org", false},
        {"httpx://example.org", false},
        {"http:/example.org", false},
        {"http://", false},
        {"https:///path", false},
        {"http://:80/", false},
        {"http://user@/", false},
        {"http://exa mple.org/", false},
        {"http://example.org/\tx", false},
        {" http://example.org/", false},
        {"", false},
    };
    // A web address needs an http or https scheme in any letter case, then "://", then a non-empty
    // host after any user part. A space, a tab or a leading blank makes it fail.
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;

    // PageAddress joins the base and the file name with exactly one slash, whether or not the base
    // ends in one.
    EXPECT_EQ(PageAddress("http://127.0.0.1:8000/sk", "version.txt"), "http://127.0.0.1:8000/sk/version.txt");
    EXPECT_EQ(PageAddress("http://127.0.0.1:8000/sk/", "pmsgs.txt"), "http://127.0.0.1:8000/sk/pmsgs.txt");
}

TEST(MessagePage, ShownOncePerId)
{
    // Page layout: the id line, the seconds line, then the message lines, which come back joined
    // with CRLF.
    const std::string page = "msg-42\n5\nServer move on Sunday.\nNew address follows.\n";
    // The remembered id "NULL" differs from "msg-42", so the first read is New and returns the
    // page's id to remember.
    const MessagesResult first = ReadMessagePage(page, true, false, "NULL");
    EXPECT_EQ(first.kind, MessagesResult::Kind::New);
    EXPECT_EQ(first.show, Show::Popup);
    EXPECT_EQ(first.text, "Server move on Sunday.\r\nNew address follows.\r\n");
    EXPECT_EQ(first.seconds, 5);
    EXPECT_EQ(first.messageId, "msg-42");

    // Passing the returned id back makes the same page read as Seen and show nothing.
    const MessagesResult second = ReadMessagePage(page, true, false, first.messageId);
    EXPECT_EQ(second.kind, MessagesResult::Kind::Seen);
    EXPECT_EQ(second.show, Show::Nothing);
    EXPECT_EQ(second.messageId, "msg-42");

    // A new id on the page is new again.
    const MessagesResult third = ReadMessagePage("msg-43\n0\nAnother.\n", true, false, second.messageId);
    EXPECT_EQ(third.show, Show::Popup);
    EXPECT_EQ(third.messageId, "msg-43");
}

TEST(MessagePage, ManualCheckShowsWhateverTheId)
{
    const std::string page = "msg-42\r\n5\r\nHello.\r\n";
    for (int i = 0; i < 2; ++i) {
        // With the third argument true the popup shows on every read, the seconds are 0, and
        // kNoMessageCheck comes back unchanged as the id.
        const MessagesResult r = ReadMessagePage(page, true, true, kNoMessageCheck);
        EXPECT_EQ(r.show, Show::Popup);
        EXPECT_EQ(r.text, "Hello.\r\n");
        EXPECT_EQ(r.seconds, 0);
        EXPECT_EQ(r.messageId, kNoMessageCheck);
    }
}

// The seconds come from the second line. A missing, non-numeric or negative value gives 0, and
// anything above kMaxMessageSeconds, even a number too large for an int, is cut to that limit.
TEST(MessagePage, InactiveEmptyAndSeconds)
{
    using K = MessagesResult::Kind;
    struct Case
    {
        std::string page;
        bool showNotices;
        K kind;
        Show show;
        int seconds;
    } cases[] = {
        {"<HTML>\n", true, K::Inactive, Show::Notice, 0},
        {"<HTML>\n", false, K::Inactive, Show::Nothing, 0},
        {"", true, K::Empty, Show::Notice, 0},
        {"\n5\ntext\n", false, K::Empty, Show::Nothing, 0},
        {"id\n", false, K::New, Show::Popup, 0},
        {"id\n12\n", false, K::New, Show::Popup, 12},
        {"id\nsoon\n", false, K::New, Show::Popup, 0},
        {"id\n-3\n", false, K::New, Show::Popup, 0},
        // A page cannot lock the program behind a window that refuses to close.
        {"id\n86400\n", false, K::New, Show::Popup, kMaxMessageSeconds},
        {"id\n99999999999999999999\n", false, K::New, Show::Popup, kMaxMessageSeconds},
    };
    for (const Case& c : cases) {
        const MessagesResult r = ReadMessagePage(c.page, true, c.showNotices, "NULL");
        EXPECT_EQ(r.kind, c.kind) << c.page;
        EXPECT_EQ(r.show, c.show) << c.page;
        EXPECT_EQ(r.seconds, c.seconds) << c.page;
        // Only messages that were shown move the remembered id on.
        EXPECT_EQ(r.messageId, c.kind == K::New ? "id" : "NULL") << c.page;
    }
    // The text of the inactive notice, checked separately because the table does not compare
    // texts.
    EXPECT_EQ(ReadMessagePage("<HTML>", true, true, "NULL").text, "PUBLIC MESSAGE PAGE NOT ACTIVE");
}
