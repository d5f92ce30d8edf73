#pragma once

#include <QString>
#include <set>
#include <string_view>

namespace rurevuru::server {

// Adds the pictures a campaign hub sent as text shows (the `image_id` of each of its
// `maps`) to `used`. `escaped` is what lies between the quotes of that text as the server
// stored it, escapes and all. The hub is read as it is decoded, by the members the check
// needs, so the check holds nothing but the stored text however the hub is written. It
// reads the hub as strictly as a parse would, the last of a key given twice counting:
// false, adding nothing, when the hub is not JSON or nested too deep, as a hub that cannot
// be read might show any picture.
bool addTextHubPictures(std::string_view escaped, std::set<QString>& used);

} // namespace rurevuru::server
