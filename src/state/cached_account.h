#pragma once

namespace rurevuru {

class AppDatabase;

// Whether the store holds the account of an earlier session (the session's cached user): a
// restore that cannot reach the server then ends signed in as that account.
bool hasCachedAccount(AppDatabase& db);

} // namespace rurevuru
