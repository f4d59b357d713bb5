/*
 * Classifies numeric addresses by kind and applies that to FTP data connections. IPv4 text goes
 * through a longest-prefix match over a fixed table, and IPv6 text through the standard address
 * macros; an IPv4-mapped IPv6 address falls back to the IPv4 table. The PASV reply parser,
 * ChoosePassiveHost and FormatPortArgument all work on dotted IPv4 text with a port kept apart.
 */
#include "net/PassiveAddress.h"

#include <arpa/inet.h>
#include <array>
#include <cstdint>
#include <cstring>
#include <netinet/in.h>

namespace sitekeep {

namespace {

// A prefix whose base is in host byte order, with only its top bits significant.
struct Net
{
    uint32_t base;
    int bits;
    AddressKind kind;
};

constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return (a << 24) | (b << 16) | (c << 8) | d;
}

constexpr std::array<Net, 15> kNets = {{
    {Ip(0, 0, 0, 0), 8, AddressKind::Unspecified},
    {Ip(10, 0, 0, 0), 8, AddressKind::Private},
    {Ip(100, 64, 0, 0), 10, AddressKind::Private},
    {Ip(127, 0, 0, 0), 8, AddressKind::Loopback},
    {Ip(169, 254, 0, 0), 16, AddressKind::LinkLocal},
    {Ip(172, 16, 0, 0), 12, AddressKind::Private},
    {Ip(192, 0, 0, 0), 24, AddressKind::Reserved},
    {Ip(192, 0, 2, 0), 24, AddressKind::Reserved},
    {Ip(192, 168, 0, 0), 16, AddressKind::Private},
    {Ip(198, 18, 0, 0), 15, AddressKind::Reserved},
    {Ip(198, 51, 100, 0), 24, AddressKind::Reserved},
    {Ip(203, 0, 113, 0), 24, AddressKind::Reserved},
    {Ip(224, 0, 0, 0), 4, AddressKind::Multicast},
    {Ip(240, 0, 0, 0), 4, AddressKind::Reserved},
    {Ip(255, 255, 255, 255), 32, AddressKind::Reserved},
}};

AddressKind ClassifyV4(uint32_t address)
{
    AddressKind kind = AddressKind::Routable;
    int best = -1;
    for (const Net& net : kNets) {
        // Zero bits gets its own branch because shifting a 32-bit value by 32 is undefined; with
        // 24 bits the mask is 0xffffff00.
        uint32_t mask = net.bits == 0 ? 0 : ~uint32_t(0) << (32 - net.bits);
        if ((address & mask) == net.base && net.bits > best) {
            kind = net.kind;
            best = net.bits;
        }
    }
    return kind;
}

AddressKind ClassifyV6(const in6_addr& a)
{
    const uint8_t* b = a.s6_addr;
    // A mapped address (::ffff:a.b.c.d) is judged by its last four bytes, as the IPv4 address it
    // carries.
    if (IN6_IS_ADDR_V4MAPPED(&a))
        return ClassifyV4(Ip(b[12], b[13], b[14], b[15]));
    if (IN6_IS_ADDR_UNSPECIFIED(&a))
        return AddressKind::Unspecified;
    if (IN6_IS_ADDR_LOOPBACK(&a))
        return AddressKind::Loopback;
    if (IN6_IS_ADDR_LINKLOCAL(&a))
        return AddressKind::LinkLocal;
    if (IN6_IS_ADDR_MULTICAST(&a))
        return AddressKind::Multicast;
    // fc00::/7 means the top seven bits are 1111110, so both fc00:: and fd12:: match.
    if ((b[0] & 0xfe) == 0xfc)
        return AddressKind::Private;
    return AddressKind::Routable;
}

// A decimal number 0 to 255 with nothing else around it.
bool ReadOctet(std::string_view text, int& value)
{
    // More than three digits is refused before summing, so the value cannot overflow; "256" passes
    // the loop and fails the final test.
    if (text.empty() || text.size() > 3)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= 255;
}

} // namespace

AddressKind ClassifyAddress(std::string_view numericAddress)
{
    std::string text(numericAddress);
    in_addr v4{};
    if (::inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return ClassifyV4(ntohl(v4.s_addr));
    in6_addr v6{};
    if (::inet_pton(AF_INET6, text.c_str(), &v6) == 1)
        return ClassifyV6(v6);
    return AddressKind::Invalid;
}

std::optional<PassiveEndpoint> ParsePassiveReply(std::string_view replyLine)
{
    size_t open = replyLine.find('(');
    if (open == std::string_view::npos)
        return std::nullopt;
    size_t close = replyLine.find(')', open);
    if (close == std::string_view::npos)
        return std::nullopt;
    std::string_view inside = replyLine.substr(open + 1, close - open - 1);

    std::array<int, 6> numbers{};
    for (size_t i = 0; i < numbers.size(); ++i) {
        size_t comma = inside.find(',');
        bool last = i + 1 == numbers.size();
        // Each of the first five numbers must end at a comma and the sixth must not: five numbers
        // fail at the fifth, and seven fail at the sixth.
        if ((comma == std::string_view::npos) != last)
            return std::nullopt;
        // When no comma is left, substr takes the rest of the text as the sixth number; a space or
        // an empty field fails ReadOctet.
        if (!ReadOctet(inside.substr(0, comma), numbers[i]))
            return std::nullopt;
        inside.remove_prefix(last ? inside.size() : comma + 1);
    }
    PassiveEndpoint endpoint;
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0)
            endpoint.host += '.';
        endpoint.host += std::to_string(numbers[i]);
    }
    endpoint.port = numbers[4] * 256 + numbers[5];
    return endpoint;
}

std::string ChoosePassiveHost(std::string_view announced, std::string_view controlPeer)
{
    AddressKind kind = ClassifyAddress(announced);
    if (kind == AddressKind::Routable)
        return std::string(announced);
    if (kind != AddressKind::Invalid && kind == ClassifyAddress(controlPeer))
        return std::string(announced);
    return std::string(controlPeer);
}

std::string FormatPortArgument(std::string_view dottedAddress, int port)
{
    std::string argument(dottedAddress);
    for (char& c : argument) {
        if (c == '.')
            c = ',';
    }
    return argument + "," + std::to_string(port / 256) + "," + std::to_string(port % 256);
}

} // namespace sitekeep
