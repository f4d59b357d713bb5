/*
 * Keeps one trusted certificate per endpoint in a line-based file. Each call re-reads the file
 * through ReadEntries. Store and Remove rebuild the whole text while holding a FileLock and then
 * write it atomically with mode 0600. Certificates are held as base64 through OpenSSL's block
 * functions, and Endpoint forms the key.
 */
#include "tls/TrustStore.h"

#include "store/AtomicFile.h"
#include "store/FileLock.h"

#include <openssl/evp.h>

#include <sstream>
#include <vector>

namespace sitekeep::tls {

namespace {

// One line of the file: a server and its certificate.
struct Entry
{
    std::string endpoint;
    std::string base64;
};

// A missing or unreadable file reads as having no entries.
std::vector<Entry> ReadEntries(const std::string& path)
{
    std::vector<Entry> entries;
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return entries;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The split is at the last space, since base64 holds no spaces. A line with no space, or
        // one that starts with a space, is skipped.
        const size_t blank = line.rfind(' ');
        if (blank == std::string::npos || blank == 0)
            continue;
        entries.push_back({line.substr(0, blank), line.substr(blank + 1)});
    }
    return entries;
}

} // namespace

TrustStore::TrustStore(std::string configDirectory) : m_path(std::move(configDirectory) + kFileName) {}

std::optional<std::string> TrustStore::Find(const std::string& endpoint) const
{
    // The first matching line wins. Base64 that cannot be decoded gives nothing, the same as
    // having no entry.
    for (const Entry& entry : ReadEntries(m_path))
        if (entry.endpoint == endpoint)
            return DecodeBase64(entry.base64);
    return std::nullopt;
}

bool TrustStore::Store(const std::string& endpoint, const std::string& der) const
{
    // Another process may be storing another server's certificate: read and write under the lock, so
    // neither decision is lost.
    const FileLock lock(m_path);
    if (!lock.Locked())
        return false;
    std::string out;
    bool replaced = false;
    for (const Entry& entry : ReadEntries(m_path)) {
        const bool mine = entry.endpoint == endpoint;
        // Other lines are written back unchanged and in order. The matching line is replaced in
        // place, and so is any further line with the same endpoint.
        out += entry.endpoint + " " + (mine ? EncodeBase64(der) : entry.base64) + "\n";
        replaced = replaced || mine;
    }
    // A new endpoint goes at the end of the file.
    if (!replaced)
        out += endpoint + " " + EncodeBase64(der) + "\n";
    return WriteFileAtomically(m_path, out, 0600);
}

bool TrustStore::Remove(const std::string& endpoint) const
{
    // Under the same lock as Store, so a certificate another process keeps meanwhile is not erased.
    const FileLock lock(m_path);
    if (!lock.Locked())
        return false;
    std::string out;
    bool found = false;
    for (const Entry& entry : ReadEntries(m_path)) {
        if (entry.endpoint == endpoint)
            found = true;
        else
            out += entry.endpoint + " " + entry.base64 + "\n";
    }
    // When endpoint was not there, the file is left untouched and the call still succeeds.
    return !found || WriteFileAtomically(m_path, out, 0600);
}

std::string Endpoint(const std::string& host, int port)
{
    // Any colon marks an IPv6 address: ("::1", 21) gives "[::1]:21", and ("ftp.local", 21) gives
    // "ftp.local:21".
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string EncodeBase64(const std::string& bytes)
{
    // Every 3 bytes, rounded up, become 4 characters, plus 1 for the NUL that EVP_EncodeBlock
    // writes. For 5 bytes that is 8 + 1 = 9, and the resize then drops the NUL.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(n));
    return text;
}

std::optional<std::string> DecodeBase64(const std::string& text)
{
    // EVP_DecodeBlock takes whole 4-character groups, so empty or ragged text is refused.
    if (text.empty() || text.size() % 4 != 0)
        return std::nullopt;
    // 3 bytes per group is the most the text can decode to.
    std::string bytes(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0)
        return std::nullopt;
    // EVP_DecodeBlock counts the bytes that the padding stands for as well.
    size_t padding = 0;
    // For example, 8 characters ending in "==" count as 6 bytes, and the 2 padding characters trim
    // that to 4.
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        ++padding;
    bytes.resize(static_cast<size_t>(n) - padding);
    return bytes;
}

} // namespace sitekeep::tls
