#pragma once

#include "data/json/json_util.h"
#include "data/store/models.h"

#include <QString>

namespace rurevuru {

// What a sign-in returns (RemoteApi::login). Apart from the client's header, so that
// naming the client does not bring in the whole JSON library.
struct LoginResult
{
    Json env = Json::object(); // the reply's "env" object, or an empty object
    QString token;
    LocalUser user;
};

} // namespace rurevuru
