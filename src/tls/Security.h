#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sitekeep {

// How a site's connections are protected: the site option "Security".
enum class Security
{
    None,
    ExplicitTls // "AUTH TLS" after the greeting, every data connection protected
};

inline constexpr const char* kSecurityNone = "None";
inline constexpr const char* kSecurityExplicitTls = "Explicit TLS";

const char* SecurityName(Security security);
// The option a stored text names. An empty text (a site stored before the option existed) is None;
// a text that names no option gives nothing, so that a connection never guesses a weaker one.
std::optional<Security> SecurityFromName(const std::string& name);
// The texts of the choice list, in its order.
std::vector<std::string> SecurityChoices();

} // namespace sitekeep
