// SPDX-License-Identifier: MIT
#include "settings.h"

#include "layout/identity.h"

namespace data {

std::string settingsText() {
    // Starting from a std::string makes each + a concatenation, since plain string literals cannot
    // be added to one another.
    return std::string("; Addresses that Vumo! opens in the web browser.\r\n"
                       "[DATA]\r\n"
                       "urldriver=") +
           layout::identity::driversPage + "\r\nurlsite=" + layout::identity::moreGames + "\r\n";
}

} // namespace data
