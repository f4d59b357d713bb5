/*
 * Maps Security to its stored text and back. Every value other than ExplicitTls is named "None",
 * and a text that names neither option gives nothing.
 */
#include "tls/Security.h"

namespace sitekeep {

const char* SecurityName(Security security)
{
    return security == Security::ExplicitTls ? kSecurityExplicitTls : kSecurityNone;
}

std::optional<Security> SecurityFromName(const std::string& name)
{
    if (name.empty() || name == kSecurityNone)
        return Security::None;
    if (name == kSecurityExplicitTls)
        return Security::ExplicitTls;
    return std::nullopt;
}

std::vector<std::string> SecurityChoices()
{
    return {kSecurityNone, kSecurityExplicitTls};
}

} // namespace sitekeep
