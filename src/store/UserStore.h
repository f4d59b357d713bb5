#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The per-user store of named string values that the window positions and the start password use: the
// file "registry" in the configuration directory. Every read looks at the file, every write rewrites it
// whole through a temporary file (mode 0600), so two windows or a window and the command line never
// work on a stale copy.
//
// The file holds one "name=value" line per value, ending with LF, sorted by name. Values may hold any
// byte: a backslash, a control byte or DEL is written as "\xHH", and an "=" in a name as "\x3D".
class UserStore
{
public:
    // directory ends with "/" (or is empty for the current directory).
    explicit UserStore(std::string directory);

    std::optional<std::string> ReadValue(std::string_view name) const;
    // As the registry reads: the value, or fallback when there is none.
    std::string ReadValue(std::string_view name, std::string_view fallback) const;
    // Returns false when nothing was written: the disk refused, or the file exists but cannot be read
    // (writing would lose the values it holds).
    bool WriteValue(std::string_view name, std::string_view value);
    bool RemoveValue(std::string_view name);

    std::string Path() const { return m_directory + "registry"; }

    // The file format on its own, for the tests and the fuzzer.
    static std::string Format(const std::map<std::string, std::string>& values);
    static std::map<std::string, std::string> Parse(std::string_view text);

private:
    bool Load(std::map<std::string, std::string>& values) const;

    std::string m_directory;
};
