#include "settings.h"

namespace data {

std::string settingsText() {
    return "; Addresses that Vumo! opens in the web browser.\r\n"
           "[DATA]\r\n"
           "urldriver=https://vumo.example/drivers\r\n"
           "urlsite=https://vumo.example/games\r\n";
}

} // namespace data
