#pragma once

#include "update/PageText.h"

#include <string>
#include <string_view>

namespace sitekeep::update {

// Passed instead of a message id: the messages are shown whatever their id (the manual check).
inline constexpr std::string_view kNoMessageCheck = "->NoPMsgCheck<-";

// A public message holds the operator for at most this many seconds, whatever the page asks for.
inline constexpr int kMaxMessageSeconds = 60;

struct MessagesResult
{
    enum class Kind
    {
        Inactive, // "PUBLIC MESSAGE PAGE NOT ACTIVE"
        New,      // messages to show
        Seen,     // the page's id is the one last shown
        Empty     // nothing on the page: a failure, text holds the reason
    };
    Kind kind = Kind::Empty;
    // The messages (each line followed by CR LF), or the notice's text.
    std::string text;
    // How long the popup holds the operator (the page's second line when an id was compared, else 0).
    int seconds = 0;
    Show show = Show::Nothing;
    // The id to remember: the page's when its messages were new, else lastMessageId unchanged.
    std::string messageId;
};

// "pmsgs.txt": the message id, a number of seconds, then the messages. With an id to compare the
// messages count as new only when the page's id differs from it; with kNoMessageCheck they always do.
MessagesResult ReadMessagePage(std::string_view page, bool showResult, bool showNotices,
                               std::string_view lastMessageId);

} // namespace sitekeep::update
