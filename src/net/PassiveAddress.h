#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sitekeep {

// What a numeric address is, for deciding whether a server may send the client there.
enum class AddressKind
{
    Routable,
    Private, // 10/8, 172.16/12, 192.168/16, 100.64/10 (carrier NAT), fc00::/7
    Loopback,
    LinkLocal,
    Unspecified,
    Multicast,
    Reserved, // 240/4, the documentation and benchmark nets, 192.0.0/24
    Invalid   // not a numeric address
};

AddressKind ClassifyAddress(std::string_view numericAddress);

// The data address of a PASV reply line: the text between the first "(" and the first ")" after it,
// six decimal numbers 0 to 255 joined by ",". Anything else gives no address.
struct PassiveEndpoint
{
    std::string host; // dotted IPv4 text
    int port = 0;
};
std::optional<PassiveEndpoint> ParsePassiveReply(std::string_view replyLine);

// Where the data connection goes. A server behind NAT often announces its inside address, and a
// hostile one could point the client at a host on the operator's own network: an announced address
// that is not routable is followed only when the control connection's peer is of the same kind;
// otherwise the peer's address is used with the announced port. A routable address is always
// followed, since sites reached through a bouncer announce the real site's address.
std::string ChoosePassiveHost(std::string_view announced, std::string_view controlPeer);

// The argument of "PORT": the dotted local address with "," for "." and the port as two numbers.
std::string FormatPortArgument(std::string_view dottedAddress, int port);

} // namespace sitekeep
