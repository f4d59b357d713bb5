/*
 * Reads latest.txt into a verdict. An HTML first line means the page is switched off, a web
 * address is to be opened, and anything else is refused with a message that names it.
 */
#include "update/LatestPage.h"

#include "update/PageText.h"
#include "update/WebAddress.h"

namespace sitekeep::update {

LatestResult ReadLatestPage(std::string_view page)
{
    const std::vector<std::string> lines = PageLines(page);
    LatestResult result;
    // An empty page gives an empty address, which is neither HTML nor a web address, so it ends as
    // Refused with "gives no address".
    result.address = lines.empty() ? std::string() : lines[0];
    if (IsInactivePage(result.address)) {
        result.kind = LatestResult::Kind::Inactive;
        result.message = "DOWNLOAD LATEST PAGE NOT ACTIVE";
    } else if (IsWebAddress(result.address)) {
        result.kind = LatestResult::Kind::Open;
    } else {
        // Whatever the page holds would otherwise be opened as a file or started as a program.
        result.kind = LatestResult::Kind::Refused;
        result.message =
            result.address.empty()
                ? std::string("The download page gives no address.")
                : "The download page is not a web address (only http and https are opened): " + result.address;
    }
    return result;
}

} // namespace sitekeep::update
