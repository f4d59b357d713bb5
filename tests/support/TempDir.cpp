/*
 * Makes a unique directory under the system temp path with mkdtemp and deletes its whole tree on
 * destruction.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace sitekeep::test {

TempDir::TempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "sitekeep-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = tmpl + "/";
}

TempDir::~TempDir()
{
    // Errors are swallowed so the destructor never throws.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

} // namespace sitekeep::test
