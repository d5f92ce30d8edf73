#pragma once

namespace rurevuru {

class LegalDocView;

// The fixed texts of the two legal documents, in English, added to an empty view.
void fillTermsOfService(LegalDocView& view);
void fillPrivacyPolicy(LegalDocView& view);

} // namespace rurevuru
